#pragma once
#include <nlohmann/json_fwd.hpp>
#include "platform/data/FieldOps.h"
#include "platform/render/Mesh.h"

namespace st {

// Meshes in scene files, by name (see MeshLibrary).
template <>
struct FieldCodec<MeshPtr> {
    static void Read(MeshPtr& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const MeshPtr& m);
};
ST_FIELD_OPS(MeshPtr);

}  // namespace st
