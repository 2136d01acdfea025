#include "track/LevelClear.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/LevelsMode.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(LevelClear) {}

void LevelClear::OnTriggerEnter(Collider& other) {
    if (PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault) == static_cast<int>(LevelsMode::Race)) return;
    if (!other.CompareTag("Player")) return;
    LevelManager* lm = LevelManager::instance.get();
    // The free ride has no finish: a clear there has no finish sequence to come back from and
    // would leave the screen black for good.
    if (lm && lm->isOpenWorld) return;
    if (PrefStore::GetInt(keys::FirstTimeComplete, keys::GuardDefault) != 0) return;
    PrefStore::SetInt(keys::FirstTimeComplete, 1);
    if (lm)
        lm->LevelClear();
    else
        Log::Error("LevelClear on \"" + gameObject().path() + "\": no LevelManager in the scene to clear the level");
}

void LevelClear::OnTriggerExit(Collider& other) {
    // The clear switches the car's wheels off, and their pairs end with an exit. A collider that
    // was switched off has not driven out: counting it would re-arm the finish for the body still
    // arriving (a car landing in it wheels first) and pay the clear twice.
    if (!other.isActiveAndEnabled()) return;
    if (other.CompareTag("Player")) PrefStore::SetInt(keys::FirstTimeComplete, 0);
}

}  // namespace st
