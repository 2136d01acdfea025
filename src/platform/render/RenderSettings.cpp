#include "platform/render/RenderSettings.h"

#include "platform/render/MaterialLibrary.h"

namespace st {
namespace {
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
bool RenderSettings::fog = true;
Vec4 RenderSettings::fogColor{0, 0, 0, 0};
float RenderSettings::fogStartDistance = 60.0f;
float RenderSettings::fogEndDistance = 420.0f;

const MaterialPtr& RenderSettings::skybox() { return sky() ? sky() : defaultSky(); }
void RenderSettings::setSkybox(MaterialPtr s) { sky() = std::move(s); }

Vec3 RenderSettings::EffectiveFogColor() {
    if (fogColor.a > 0) return Vec3(fogColor);
    return skybox()->skyHorizon;
}

void RenderSettings::Reset() {
    sky().reset();
    ambientLight = Vec3(0.42f, 0.45f, 0.52f);
    fog = true;
    fogColor = Vec4(0);
    fogStartDistance = 60.0f;
    fogEndDistance = 420.0f;
}

}  // namespace st
