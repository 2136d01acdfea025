#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/FieldOps.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace st {

// Gives the corner being edited ("whichsideflag") one of its flag designs. Every flag at a
// corner, on every car in the menu and in gameplay, shares that corner's material, so they all
// change at once; the design lives in the material until the game ends and is not saved.
class FlagsCustomization : public Component {
public:
    // The designs offered for one corner: entry n is design number n.
    struct traintexture {
        std::vector<TexturePtr> flagstextures;
    };

    std::vector<MaterialPtr> sidesflagsematt;       // by corner: 0 front left .. 3 back right
    std::vector<traintexture> flagstextureAray;     // by corner

    bool wantsFrameCalls() const override { return false; }

    void SetColor(int no);
};

// {"flagstextures": ["flag0", "flag1", ...]}
template <>
struct FieldCodec<FlagsCustomization::traintexture> {
    static void Read(FlagsCustomization::traintexture& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const FlagsCustomization::traintexture& m);
};
ST_FIELD_OPS(FlagsCustomization::traintexture);

}  // namespace st
