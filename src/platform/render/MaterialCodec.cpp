/*
 * Reads a material field from null, an inline object or a library name, and writes it back as
 * null, a colour object or a name.
 */
#include "platform/render/MaterialCodec.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/MaterialLibrary.h"

namespace st {

void FieldCodec<MaterialPtr>::Read(MaterialPtr& m, const nlohmann::json& v, LoadContext&) {
    if (v.is_null()) {
        m.reset();
        return;
    }
    if (v.is_object()) {
        // The empty name marks the material as inline, which is how Write tells it from a shared
        // one.
        m = MaterialLibrary::Parse(v, "");
        return;
    }
    if (!v.is_string()) throw FieldError("expected a material name or description, got " + codec::Describe(v));
    std::string err;
    MaterialPtr got = MaterialLibrary::Get(v.get<std::string>(), &err);
    // Throwing before the assignment leaves the field's previous material in place.
    if (!got) throw FieldError(err);
    m = std::move(got);
}

nlohmann::json FieldCodec<MaterialPtr>::Write(const MaterialPtr& m) {
    if (!m) return nullptr;
    if (m->name.empty()) return nlohmann::json{{"color", codec::WriteVec<4>(m->color)}};
    return m->name;
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(MaterialPtr)
}  // namespace st
