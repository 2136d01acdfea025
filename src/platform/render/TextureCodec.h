#pragma once
#include <nlohmann/json_fwd.hpp>
#include "platform/data/FieldOps.h"
#include "platform/render/Texture.h"

namespace st {

// Textures in scene files, by name (see TextureLibrary).
template <>
struct FieldCodec<TexturePtr> {
    static void Read(TexturePtr& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const TexturePtr& m);
};
ST_FIELD_OPS(TexturePtr);

}  // namespace st
