#pragma once
#include <cstdint>

namespace st {

// The run's one seeded generator (xoshiro128**), so runs with the same seed repeat exactly
// on every platform; std distributions are not portable across libraries.
class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int lo, int hiExclusive);   // lo when the range is empty
    static float Range(float lo, float hi);      // inclusive of both ends
    static float value();                        // 0..1
    static uint32_t NextU32();
};

}  // namespace st
