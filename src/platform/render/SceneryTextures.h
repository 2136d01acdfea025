#pragma once
#include <string_view>

#include "platform/render/Texture.h"

namespace st {

// The textures of the levels' surroundings, made in code: "sand", "rock", "moondust", "bark",
// "leaves", "needles", "cactus", "water", "windows", "canvas", "kerb", "crowd", "paving".
// All tile seamlessly and come out the same every run.
class SceneryTextures {
public:
    // Null for a name that is not one of them.
    static TexturePtr Make(std::string_view name);
    static const char* Names();
};

}  // namespace st
