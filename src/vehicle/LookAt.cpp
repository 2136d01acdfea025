#include "vehicle/LookAt.h"

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace st {

Ref<LookAt> LookAt::instance;

ST_COMPONENT(LookAt) { t.Field("target", &LookAt::target); }

void LookAt::Awake() { instance = this; }

void LookAt::Start() {
    // The car is only known once the car manager has started; it is the target from then on.
    if (!LevelManager::instance) {
        Log::Warning("LookAt on '" + name() + "': no LevelManager in the scene, keeping its own target");
        return;
    }
    target = LevelManager::instance->PlayerTransform;
}

void LookAt::Update() {
    if (target) transform().LookAt(target->position(), Vec3(0, 1, 0));
}

void LookAt::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

}  // namespace st
