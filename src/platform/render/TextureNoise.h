#pragma once
#include <cstdint>

namespace st {

// The noise the made-in-code textures are painted with: a small integer hash and value noise
// that tiles. Textures must come out the same every run, so none of this touches the game's
// random generator.
class TextureNoise {
public:
    // 0..1 from a cell and a seed.
    static float Hash(uint32_t x, uint32_t y, uint32_t seed);
    // Smooth value noise over `period` cells: a texture painted with it tiles.
    static float Noise(float x, float y, int period, uint32_t seed);
    // Octaves of Noise, each twice as fine and half as strong; 0..1. (u, v) in 0..1 tiles.
    static float Fbm(float u, float v, int baseCells, uint32_t seed, int octaves = 4);
};

}  // namespace st
