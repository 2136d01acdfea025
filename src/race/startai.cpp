/*
 * Starts the race when a collider tagged Player enters: enables the opponent's mover, sets
 * StartRace, clears StopRace, and schedules the reset of StartRace.
 */
#include "race/startai.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/motion/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(startai) {
    t.Field("aicarscript", &startai::aicarscript);
    // Invoke names this method by string in OnTriggerEnter, so the two spellings must match.
    t.Method("valuedeleted", &startai::valuedeleted);
}

void startai::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (aicarscript) aicarscript->SetEnabled(true);
    PrefStore::SetInt(keys::StartRace, 1);
    PrefStore::SetInt(keys::StopRace, 0);
    Invoke("valuedeleted", kFlagSeconds);
    gameObject().SetActive(false);
}

void startai::valuedeleted() { PrefStore::SetInt(keys::StartRace, 0); }

}  // namespace st
