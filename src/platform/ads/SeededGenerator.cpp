/*
 * Each draw advances one 64-bit state and scrambles a copy, so equal seeds give equal sequences.
 */
#include "platform/ads/SeededGenerator.h"

namespace st {

uint64_t SeededGenerator::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int64_t SeededGenerator::Range(int64_t lo, int64_t hi) {
    // Returns without drawing, so the state doesn't advance.
    if (hi <= lo) return lo;
    // Both ends count: 2 to 5 gives 4.
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int64_t>(Next() % span);
}

}  // namespace st
