/*
 * Checks a sky index against the material list and hands the chosen material to RenderSettings. A
 * refused index is logged with the object's path and changes nothing.
 */
#include "audio_env/EnviormentManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/RenderSettings.h"

namespace st {

Ref<EnviormentManager> EnviormentManager::instance;

ST_COMPONENT(EnviormentManager) {
    t.Field("SkyBoxMaterial", &EnviormentManager::SkyBoxMaterial);
    t.Method("SetSkyBox", &EnviormentManager::SetSkyBox);
}

void EnviormentManager::Awake() { instance = this; }

void EnviormentManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void EnviormentManager::SetSkyBox(int a) {
    // The range tests come first, so the lookup sees only a valid index. An empty slot is refused
    // like a missing one: with three materials, -1 and 3 both end here.
    if (a < 0 || a >= static_cast<int>(SkyBoxMaterial.size()) || !SkyBoxMaterial[static_cast<size_t>(a)]) {
        Log::Error("EnviormentManager on \"" + gameObject().path() + "\": no sky " + std::to_string(a) + " among " +
                   std::to_string(SkyBoxMaterial.size()) + "; the sky stays as it is");
        return;
    }
    RenderSettings::ApplySky(SkyBoxMaterial[static_cast<size_t>(a)]);
}

}  // namespace st
