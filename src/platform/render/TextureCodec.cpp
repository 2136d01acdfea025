/*
 * Lets a scene field hold a texture by name: reading looks the name up in the shared library,
 * writing stores just the name, and null stands for no texture both ways.
 */
#include "platform/render/TextureCodec.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/TextureLibrary.h"

namespace st {

void FieldCodec<TexturePtr>::Read(TexturePtr& m, const nlohmann::json& v, LoadContext&) {
    if (v.is_null()) {
        m.reset();
        return;
    }
    if (!v.is_string()) throw FieldError("expected a texture name, got " + codec::Describe(v));
    std::string err;
    TexturePtr t = TextureLibrary::Get(v.get<std::string>(), &err);
    if (!t) throw FieldError(err);
    // Assigned after the checks have passed, so a throw leaves the field as it was.
    m = std::move(t);
}

nlohmann::json FieldCodec<TexturePtr>::Write(const TexturePtr& m) {
    if (!m) return nullptr;
    return m->name();
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(TexturePtr)
}  // namespace st
