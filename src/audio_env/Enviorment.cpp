/*
 * Turns the level's sky choice into an index and passes it to the scene's EnviormentManager in
 * Start. The manager publishes its own instance in Awake, so that must have run before this Start
 * looks it up.
 */
#include "audio_env/Enviorment.h"

#include "audio_env/EnviormentManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace st {

Ref<Enviorment> Enviorment::instance;

ST_COMPONENT(Enviorment) { t.Field("_currentSkyBox", &Enviorment::_currentSkyBox); }

void Enviorment::Awake() { instance = this; }

void Enviorment::OnDestroy() {
    // Clears the slot only while this object still holds it, so a newer instance that took over in
    // Awake is kept.
    if (instance.get() == this) instance = nullptr;
}

void Enviorment::Start() {
    int sky = -1;
    switch (_currentSkyBox) {
        case SkyBox::SkyBox1: sky = 0; break;
        case SkyBox::SkyBox2: sky = 1; break;
        case SkyBox::SkyBox3: sky = 2; break;
    }
    if (sky < 0) return;  // not one of the three: the sky stays
    EnviormentManager* manager = EnviormentManager::instance.get();
    if (!manager) {
        Log::Error("Enviorment on \"" + gameObject().path() + "\": no EnviormentManager in the scene to set the sky");
        return;
    }
    manager->SetSkyBox(sky);
}

}  // namespace st
