#pragma once
#include <nlohmann/json_fwd.hpp>
#include "platform/data/FieldOps.h"
#include "platform/render/Material.h"

namespace st {

// Materials in scene files: a shared material by name ("Asphalt"), or an inline description
// ({"color": [1, 0, 0, 1]}) that makes a material of the renderer's own.
template <>
struct FieldCodec<MaterialPtr> {
    static void Read(MaterialPtr& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const MaterialPtr& m);
};
ST_FIELD_OPS(MaterialPtr);

}  // namespace st
