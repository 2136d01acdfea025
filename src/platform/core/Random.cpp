/*
 * Keeps one global four-word state that InitState fills from a seed and NextU32 advances. Both
 * Range overloads and value draw exactly one number each, except for an empty integer range, which
 * draws none. An added or removed draw therefore shifts every later result of the run.
 */
#include "platform/core/Random.h"

namespace st {
namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix(x), b = splitmix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would produce zeros forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    // Widened first, since the distance between two ints can overflow int. With Range(0, 10), a
    // draw of 0x80000000 gives r = 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Multiply-shift keeps the bias below 2^-32 of a step, which is plenty for a game.
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

// The top 24 bits fit a float exactly, and dividing by their maximum makes 1.0 reachable.
float Random::value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace st
