/*
 * Reacts only to a "Player" collider, and switches its own object off last, once the partner and
 * badges are set.
 */
#include "race/CarPositionMarker.h"

#include "platform/physics/Collider.h"
#include "vehicle/CarManager.h"

namespace st {

void CarPositionMarker::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(collidersecond, true);
    CarManager* cm = CarManager::instance.get();
    // Car numbers start at 1, so car 1 uses index 0; without a manager, -1 fails the range check.
    const int i = cm ? cm->currentCar - 1 : -1;
    // A car number outside the badge lists shows no badge.
    if (i >= 0 && i < static_cast<int>(allones.size()) && i < static_cast<int>(alltwos.size())) {
        SetActive(allones[static_cast<size_t>(i)], showsOne_);
        SetActive(alltwos[static_cast<size_t>(i)], !showsOne_);
    }
    gameObject().SetActive(false);
}

}  // namespace st
