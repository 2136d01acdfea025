/*
 * Turns mesh references into names and back: reading looks the name up in MeshLibrary, writing
 * takes the mesh's own name, and null stands for no mesh both ways.
 */
#include "platform/render/MeshCodec.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/MeshLibrary.h"

namespace st {

void FieldCodec<MeshPtr>::Read(MeshPtr& m, const nlohmann::json& v, LoadContext&) {
    if (v.is_null()) {
        m.reset();
        return;
    }
    if (!v.is_string()) throw FieldError("expected a mesh name, got " + codec::Describe(v));
    // Looked up into a local first, so an unknown name throws with m unchanged.
    MeshPtr got = MeshLibrary::Find(v.get<std::string>());
    if (!got) throw FieldError("unknown mesh " + codec::Describe(v) + " (one of: " + MeshLibrary::Names() + ")");
    m = std::move(got);
}

nlohmann::json FieldCodec<MeshPtr>::Write(const MeshPtr& m) {
    if (!m) return nullptr;
    return m->name;
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(MeshPtr)
}  // namespace st
