#pragma once
#include <cstdint>

namespace st {

// A small seeded generator (splitmix64) owned by one thread. The run's st::Random belongs to
// the main thread; a worker that must decide things repeatably takes one of these instead.
class SeededGenerator {
public:
    explicit SeededGenerator(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi]; lo when hi <= lo.
    int64_t Range(int64_t lo, int64_t hi);

private:
    uint64_t state_;
};

}  // namespace st
