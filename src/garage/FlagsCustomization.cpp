/*
 * Puts a chosen flag design on the material of the corner being edited, and converts each corner's
 * design list to and from JSON. The codec fills flagstextureAray, and SetColor later picks from it
 * by two numbers: the corner, read from the preferences, and the design, passed in.
 */
#include <nlohmann/json.hpp>

#include "garage/FlagsCustomization.h"

#include "platform/data/FieldCodec.h"

#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/TextureCodec.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(FlagsCustomization) {
    t.Field("sidesflagsematt", &FlagsCustomization::sidesflagsematt);
    t.Field("flagstextureAray", &FlagsCustomization::flagstextureAray);
    t.Method("SetColor", &FlagsCustomization::SetColor);
}

void FieldCodec<FlagsCustomization::traintexture>::Read(FlagsCustomization::traintexture& m,
                                                        const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) throw FieldError("expected {\"flagstextures\": [...]}, got " + codec::Describe(v));
    // An empty object passes: the loop never runs and the list in `m` stays as it was.
    for (auto& [k, x] : v.items()) {
        if (k != "flagstextures") throw FieldError("unknown key \"" + k + "\" (expected flagstextures)");
        try {
            FieldCodec<std::vector<TexturePtr>>::Read(m.flagstextures, x, ctx);
        } catch (const FieldError& e) {
            // An inner message that begins with an index joins on directly, as in
            // "flagstextures[2]: ..."; any other gets a colon and a space first.
            throw FieldError("flagstextures" + std::string(e.what()[0] == '[' ? "" : ": ") + e.what());
        }
    }
}

nlohmann::json FieldCodec<FlagsCustomization::traintexture>::Write(const FlagsCustomization::traintexture& m) {
    return {{"flagstextures", FieldCodec<std::vector<TexturePtr>>::Write(m.flagstextures)}};
}

ST_FIELD_OPS_FROM_CODEC(FlagsCustomization::traintexture)

void FlagsCustomization::SetColor(int no) {
    // One number indexes both lists, so it has to lie within the shorter one.
    const int side = PrefStore::GetInt(keys::WhichSideFlag, keys::WhichSideFlagDefault);
    // A corner or a design beyond the lists changes nothing.
    if (side < 0 || side >= static_cast<int>(sidesflagsematt.size()) ||
        side >= static_cast<int>(flagstextureAray.size()))
        return;
    const auto& designs = flagstextureAray[static_cast<size_t>(side)].flagstextures;
    if (no < 0 || no >= static_cast<int>(designs.size())) return;
    Material* m = sidesflagsematt[static_cast<size_t>(side)].get();
    const TexturePtr& design = designs[static_cast<size_t>(no)];
    if (!m || !design) return;
    m->SetMainTexture(design);
    // The detail slot gets the same texture, or it would go on showing the design picked before.
    m->SetTexture("_DetailAlbedoMap", design);
}

}  // namespace st
