/*
 * Pauses the game and opens a panel when the player leaves the volume, and resumes it through
 * timescaleoff. The stored Check value is the guard between the two: 1 from opening until
 * valueclear resets it.
 */
#include "track/checkpointcollider.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(checkpointcollider) {
    t.Field("checkpointui", &checkpointcollider::checkpointui);
    t.Field("drivingui", &checkpointcollider::drivingui);
    t.Method("timescaleoff", &checkpointcollider::timescaleoff);
    t.Method("disablecolider", &checkpointcollider::disablecolider);
    t.Method("valueclear", &checkpointcollider::valueclear);
}

void checkpointcollider::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The car's colliders leave one by one; the first sets Check to 1, so the rest stop here.
    if (PrefStore::GetInt(keys::Check, keys::GuardDefault) != 0) return;
    GameObject* ui = checkpointui.get();
    if (!ui) {
        // Freezing the game with no panel to close would leave it frozen for good. Said once,
        // though every collider of the car leaves on its own.
        if (!reported_)
            Log::Error("checkpointcollider on \"" + gameObject().path() + "\": no checkpointui panel; the tutorial is skipped");
        reported_ = true;
        return;
    }
    ui->SetActive(true);
    if (GameObject* driving = drivingui.get()) driving->SetActive(false);
    Time::SetTimeScale(0);
    PrefStore::SetInt(keys::Check, 1);
}

void checkpointcollider::timescaleoff() {
    Time::SetTimeScale(1);
    // The guard outlasts the pause by this delay, so colliders still leaving just after the game
    // resumes don't open the panel again.
    Invoke("valueclear", kGuardClearDelay);
}

void checkpointcollider::disablecolider() { gameObject().SetActive(false); }

void checkpointcollider::valueclear() { PrefStore::SetInt(keys::Check, 0); }

}  // namespace st
