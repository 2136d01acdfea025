/*
 * Evaluates the sky gradient and gives access to textures and colours by property name. The names
 * "_MainTex", "_Color" and "_EmissionColor" are routed to dedicated members; other names live in
 * small lists searched in order, where setters add a missing entry and getters return a default
 * without adding one.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

namespace st {

Material::Material(std::string n) : name(std::move(n)) {}

Vec3 Material::SkyColorAt(float dirY) const {
    const float y = std::clamp(dirY, -1.0f, 1.0f);
    // The floor keeps the exponent positive, so y = 0 gives exactly the horizon colour. With
    // exponent 0.6, y = 0.5 is about 66% of the way to the top.
    if (y >= 0) return glm::mix(skyHorizon, skyTop, std::pow(y, std::max(skyExponent, 0.01f)));
    // The sign is flipped because a fractional power of a negative number is NaN. At y = -0.25 the
    // result is halfway to the bottom.
    return glm::mix(skyHorizon, skyBottom, std::pow(-y, 0.5f));
}

Material::TextureSlot* Material::Slot(std::string_view property, bool create) {
    for (TextureSlot& s : textures_)
        if (s.property == property) return &s;
    if (!create) return nullptr;
    // Growing the vector can move the slots, so a pointer from an earlier call must not be kept
    // across this one.
    textures_.push_back(TextureSlot{std::string(property), nullptr, {0, 0}, {1, 1}});
    return &textures_.back();
}

const Material::TextureSlot* Material::Slot(std::string_view property) const {
    for (const TextureSlot& s : textures_)
        if (s.property == property) return &s;
    return nullptr;
}

void Material::SetTexture(std::string_view property, TexturePtr t) {
    if (property == "_MainTex") {
        mainTexture_ = std::move(t);
        return;
    }
    Slot(property, true)->texture = std::move(t);
}

TexturePtr Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture_;
    const TextureSlot* s = Slot(property);
    return s ? s->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (property == "_MainTex")
        mainTextureOffset = offset;
    else
        Slot(property, true)->offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == "_MainTex") return mainTextureOffset;
    const TextureSlot* s = Slot(property);
    // Offset 0 here and scale 1 in GetTextureScale match a new slot's values, so an unset property
    // reads as an untransformed texture.
    return s ? s->offset : Vec2(0);
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    if (property == "_MainTex")
        mainTextureScale = scale;
    else
        Slot(property, true)->scale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    if (property == "_MainTex") return mainTextureScale;
    const TextureSlot* s = Slot(property);
    return s ? s->scale : Vec2(1);
}

void Material::SetColor(std::string_view property, const Vec4& c) {
    if (property == "_Color") {
        color = c;
        return;
    }
    if (property == "_EmissionColor") {
        // Emission has no alpha: the one passed in is dropped, and GetColor reports 1.
        emission = Vec3(c);
        return;
    }
    for (auto& [k, v] : colors_)
        if (k == property) {
            v = c;
            return;
        }
    colors_.emplace_back(std::string(property), c);
}

Vec4 Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return Vec4(emission, 1);
    for (auto& [k, v] : colors_)
        if (k == property) return v;
    return Vec4(0);
}

bool Material::HasProperty(std::string_view property) const {
    if (property == "_MainTex" || property == "_Color" || property == "_EmissionColor") return true;
    // A slot counts even if its texture is null, for instance when just an offset was set.
    if (Slot(property)) return true;
    return std::any_of(colors_.begin(), colors_.end(), [&](auto& kv) { return kv.first == property; });
}

}  // namespace st
