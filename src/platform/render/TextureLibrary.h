#pragma once
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace st {

// Textures by name, loaded once per run and shared by every user: the procedural ones
// ("asphalt", "checker", "arrows", "stripes", "grass", "white", "flag0".."flag15") and PNG
// files under the assets folder ("textures/sign.png").
class TextureLibrary {
public:
    // Null, with `error` set, when the name is neither procedural nor a readable image.
    static TexturePtr Get(std::string_view name, std::string* error = nullptr);
    static void Add(TexturePtr texture);  // textures made in code, shared under their name
};

}  // namespace st
