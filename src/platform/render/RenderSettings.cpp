/*
 * Keeps the global sky, light and fog values and works out the effective colours from them.
 * Setters overwrite the shared state directly, so the last one to run wins; the Effective
 * functions apply fallbacks and the flash on each call.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/render/MaterialLibrary.h"

namespace st {
namespace {
// Null means no sky was set; skybox() then hands out the default one.
MaterialPtr& sky() {
    static MaterialPtr s;
    return s;
}
MaterialPtr& defaultSky() {
    static MaterialPtr s = [] {
        auto m = std::make_shared<Material>("DefaultSky");
        m->shader = MaterialShader::Sky;
        return m;
    }();
    return s;
}
}  // namespace

Vec3 RenderSettings::ambientLight{0.42f, 0.45f, 0.52f};
Vec4 RenderSettings::groundAmbientLight{0, 0, 0, 0};
bool RenderSettings::fog = true;
Vec4 RenderSettings::fogColor{0, 0, 0, 0};
float RenderSettings::fogStartDistance = 60.0f;
float RenderSettings::fogEndDistance = 420.0f;
Vec3 RenderSettings::sunTint{1, 1, 1};
float RenderSettings::flash = 0;

void RenderSettings::ApplySky(const MaterialPtr& s) {
    SetSkybox(s);
    // A sky without its own lighting changes the sky alone and leaves the earlier light and fog
    // standing.
    if (!s || !s->skyLighting) return;
    ambientLight = s->skyAmbient;
    sunTint = s->skySunTint;
    fog = s->skyFogEnd > 0;
    fogColor = s->skyFogColor;
    fogStartDistance = s->skyFogStart;
    fogEndDistance = s->skyFogEnd;
}

// A flash of 0.5 adds 0.8 to each channel; values above 1 count as 1.
Vec3 RenderSettings::EffectiveAmbient() { return ambientLight + Vec3(std::clamp(flash, 0.0f, 1.0f) * 1.6f); }

Vec3 RenderSettings::EffectiveGroundAmbient() {
    const Vec3 flashed(std::clamp(flash, 0.0f, 1.0f) * 1.2f);
    // Alpha is only a switch here: any value above 0 uses the colour at full strength.
    if (groundAmbientLight.a > 0) return Vec3(groundAmbientLight) + flashed;
    return ambientLight * Vec3(0.62f, 0.56f, 0.48f) + flashed;
}

const MaterialPtr& RenderSettings::skybox() { return sky() ? sky() : defaultSky(); }
void RenderSettings::SetSkybox(MaterialPtr s) { sky() = std::move(s); }

Vec3 RenderSettings::EffectiveFogColor() {
    if (fogColor.a > 0) return Vec3(fogColor);
    // The default sky keeps this pointer from being null.
    return skybox()->skyHorizon;
}

// These values repeat the initialisers above, so a changed default has to be edited in both
// places.
void RenderSettings::Reset() {
    sky().reset();
    ambientLight = Vec3(0.42f, 0.45f, 0.52f);
    groundAmbientLight = Vec4(0);
    fog = true;
    fogColor = Vec4(0);
    fogStartDistance = 60.0f;
    fogEndDistance = 420.0f;
    sunTint = Vec3(1, 1, 1);
    flash = 0;
}

}  // namespace st
