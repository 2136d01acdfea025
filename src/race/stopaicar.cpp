#include "race/stopaicar.h"

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/motion/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "track/CheckPointManager.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(stopaicar) { t.Field("aicarscript", &stopaicar::aicarscript); }

void stopaicar::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("aicar")) {
        if (aicarscript) aicarscript->SetEnabled(false);
        PrefStore::SetInt(keys::StopRace, 1);
        PrefStore::SetInt(keys::StartRace, 0);
        PrefStore::SetInt(keys::Loose, 1);
    }
    if (other.CompareTag("Player") && !playerArrived_) {
        playerArrived_ = true;
        LevelManager* lm = LevelManager::instance.get();
        if (PrefStore::GetInt(keys::Loose, keys::RaceFlagDefault) == 1) {
            if (CarManager* cm = CarManager::instance.get()) cm->SetCanReverse(true);
            // A lost race is over: a checkpoint passed on the way must not turn it into a
            // free respawn that no finish can ever decide again.
            if (CheckPointManager* cpm = CheckPointManager::instance.get()) cpm->revivePosition = nullptr;
            if (lm) lm->LevelFailed();
            Log::Info("loose");
        } else {
            if (lm) lm->LevelClear();
            Log::Info("Win");
        }
    }
}

}  // namespace st
