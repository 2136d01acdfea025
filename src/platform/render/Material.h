#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace st {

enum class MaterialShader { Lit, Unlit, Sky };
// Transparent blends by alpha, Additive adds light (flames, glows). An opaque material whose
// colour alpha drops below 1 (a fading cloud) is drawn as transparent.
enum class MaterialBlend { Opaque, Transparent, Additive };

// How a surface looks. Materials are assets: shared by every renderer that names them, so a
// change (a texture offset, a flag design, a fade) shows on all of them at once.
class Material {
public:
    explicit Material(std::string name = "");

    std::string name;
    MaterialShader shader = MaterialShader::Lit;
    MaterialBlend blend = MaterialBlend::Opaque;
    Vec4 color{1, 1, 1, 1};
    Vec3 emission{0, 0, 0};
    float glossiness = 0.2f;
    // Ground and track surfaces take texture coordinates from world position (metres per
    // repeat), so long stretched boxes keep their texture at its size.
    bool worldUV = false;
    float worldUVScale = 4.0f;
    bool doubleSided = false;
    // Metres the surface swells up and down (water); the waves need a mesh with vertices to
    // move, such as "WaterGrid". 0: still.
    float waveHeight = 0;

    // Sky materials: a gradient from the bottom through the horizon to the top, a sun disc and,
    // optionally, stars.
    Vec3 skyTop{0.20f, 0.42f, 0.80f};
    Vec3 skyHorizon{0.70f, 0.82f, 0.95f};
    Vec3 skyBottom{0.35f, 0.38f, 0.40f};
    float skyExponent = 0.6f;
    Vec3 sunColor{1.0f, 0.95f, 0.80f};
    float sunSize = 0.03f;  // angular radius, radians
    bool stars = false;
    // The light that comes with a sky when a scene switches to it (RenderSettings::ApplySky):
    // ambient, a tint over the sun's colour, and fog (fog colour alpha 0: the horizon's).
    bool skyLighting = false;
    Vec3 skyAmbient{0.42f, 0.45f, 0.52f};
    Vec3 skySunTint{1, 1, 1};
    Vec4 skyFogColor{0, 0, 0, 0};
    float skyFogStart = 60.0f;
    float skyFogEnd = 420.0f;
    // The colour the sky shader draws for a view direction whose y component is `dirY`
    // (sun and stars aside): one formula shared with the shader.
    Vec3 SkyColorAt(float dirY) const;

    // ---- textures (the main one is "_MainTex")
    const TexturePtr& mainTexture() const { return mainTexture_; }
    void SetMainTexture(TexturePtr t) { mainTexture_ = std::move(t); }
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    void SetTexture(std::string_view property, TexturePtr t);
    TexturePtr GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;
    // "_Color", "_EmissionColor" (rgb); unknown names are kept as extra properties.
    void SetColor(std::string_view property, const Vec4& c);
    Vec4 GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    bool drawsTransparent() const { return blend != MaterialBlend::Opaque || color.a < 0.999f; }

private:
    struct TextureSlot {
        std::string property;
        TexturePtr texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };
    TextureSlot* Slot(std::string_view property, bool create);
    const TextureSlot* Slot(std::string_view property) const;

    TexturePtr mainTexture_;
    std::vector<TextureSlot> textures_;  // named properties besides the main texture
    std::vector<std::pair<std::string, Vec4>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace st
