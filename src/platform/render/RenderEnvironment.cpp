/*
 * Registers the scene's sky, ambient and fog fields by name and copies them into the global
 * RenderSettings. The copy happens once per Apply, so a field changed later shows only after
 * another Apply.
 */
#include "platform/render/RenderEnvironment.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/RenderSettings.h"

namespace st {

ST_COMPONENT(RenderEnvironment) {
    t.Field("skybox", &RenderEnvironment::skybox);
    t.Field("ambientLight", &RenderEnvironment::ambientLight);
    t.Field("groundAmbientLight", &RenderEnvironment::groundAmbientLight);
    t.Field("fog", &RenderEnvironment::fog);
    t.Field("fogColor", &RenderEnvironment::fogColor);
    t.Field("fogStartDistance", &RenderEnvironment::fogStartDistance);
    t.Field("fogEndDistance", &RenderEnvironment::fogEndDistance);
}

void RenderEnvironment::Apply() const {
    // A wrong shader only earns a warning; the material is still set. A null skybox skips the
    // check and makes RenderSettings fall back to its default sky.
    if (skybox && skybox->shader != MaterialShader::Sky)
        Log::Warning("RenderEnvironment on \"" + name() + "\": material \"" + skybox->name +
                     "\" is not a sky material; drawn as a gradient sky anyway");
    RenderSettings::SetSkybox(skybox);
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::groundAmbientLight = groundAmbientLight;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}

}  // namespace st
