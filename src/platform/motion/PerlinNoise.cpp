/*
 * Blends two straight ramps, one from each neighbouring whole number, whose slopes come from
 * hashing that number with the seed.
 */
#include "platform/motion/PerlinNoise.h"

#include <cmath>

namespace st {

float PerlinNoise::Gradient(int32_t cell) const {
    uint32_t h = static_cast<uint32_t>(cell) * 0x9E3779B1u ^ seed_ * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;  // slope in -1..1
}

float PerlinNoise::Sample(float x) const {
    if (!std::isfinite(x)) return 0;
    const float fl = std::floor(x);
    const int32_t i = static_cast<int32_t>(static_cast<int64_t>(fl) & 0x7FFFFFFF);
    const float f = x - fl;
    // Each ramp is zero at its own cell: x = 3 gives f = 0, so the noise is 0 at whole x.
    const float a = Gradient(i) * f, b = Gradient(i + 1) * (f - 1.0f);
    const float s = f * f * f * (f * (f * 6 - 15) + 10);  // quintic fade
    return 2.0f * (a + (b - a) * s);
}

}  // namespace st
