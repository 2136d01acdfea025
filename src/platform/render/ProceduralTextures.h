#pragma once
#include "platform/render/Texture.h"

namespace st {

// The game's textures that need no image files: road surface, start-line checker, arrow
// strips, hazard stripes, flag designs, a soft shadow blob and plain white. Deterministic: same pixels every run.
class ProceduralTextures {
public:
    static TexturePtr Asphalt(int size = 256);
    static TexturePtr Checker(int size = 128, int squares = 8);
    static TexturePtr Arrows(int size = 128);   // chevrons pointing up the texture (+v)
    static TexturePtr Stripes(int size = 128);  // diagonal red and white
    static TexturePtr Grass(int size = 256);
    static TexturePtr White();
    // A soft round shadow: black, alpha falling from the middle to nothing at the rim.
    static TexturePtr Blob(int size = 64);
    // Flag design n (0..15): bands and crosses in a few colour sets.
    static TexturePtr Flag(int design);
};

}  // namespace st
