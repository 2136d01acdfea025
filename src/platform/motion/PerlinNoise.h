#pragma once
#include <cstdint>

namespace st {

// Smooth gradient noise in one dimension, -1..1 (about), the same for the same seed and input.
class PerlinNoise {
public:
    explicit PerlinNoise(uint32_t seed = 0) : seed_(seed) {}
    float Sample(float x) const;

private:
    float Gradient(int32_t cell) const;
    uint32_t seed_;
};

}  // namespace st
