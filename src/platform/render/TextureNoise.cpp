/*
 * Makes repeatable noise in three layers: Hash turns a cell and a seed into a number, Noise blends
 * the four cells around a point, and Fbm adds up Noise at doubling frequencies. No state is kept
 * between calls.
 */
#include "platform/render/TextureNoise.h"

#include <cmath>

namespace st {

float TextureNoise::Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float TextureNoise::Noise(float x, float y, int period, uint32_t seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // The double remainder also wraps negative cells: with period 4, cell -1 becomes 3 and cell 4
    // becomes 0. The period must not be zero.
    auto at = [&](int a, int b) {
        return Hash(static_cast<uint32_t>((a % period + period) % period),
                    static_cast<uint32_t>((b % period + period) % period), seed);
    };
    // These weights have zero slope at the cell edges, so neighbouring cells join without a
    // crease.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float b = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

float TextureNoise::Fbm(float u, float v, int baseCells, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const int cells = baseCells << o;
        sum += amp * Noise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, seed + static_cast<uint32_t>(o));
        total += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that brings the sum
    // back to 0..1. At least one octave is needed.
    return sum / total;
}

}  // namespace st
