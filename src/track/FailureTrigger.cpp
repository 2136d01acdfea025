/*
 * Turns a player's entry into a failed level, with a saved integer as the latch: entry sets it to
 * 1, exit puts it back to 0, and only an entry that finds 0 reports a failure.
 */
#include "track/FailureTrigger.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(FailureTrigger) {}

// Air time is cleared on every player entry, including those the guard stops.
void FailureTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (PrefStore::GetInt(keys::FirstTimeFail, keys::GuardDefault) == 0) {
        // Set before LevelFailed runs, so the latch holds whatever that call sets off.
        PrefStore::SetInt(keys::FirstTimeFail, 1);
        if (LevelManager* lm = LevelManager::instance.get())
            lm->LevelFailed();
        else
            Log::Error("FailureTrigger on \"" + gameObject().path() + "\": no LevelManager in the scene to fail the level");
    }
    // A fall is no flight: its air time earns nothing.
    if (CarManager* cm = CarManager::instance.get()) cm->AirTimeBonus = 0;
}

void FailureTrigger::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) PrefStore::SetInt(keys::FirstTimeFail, 0);
}

}  // namespace st
