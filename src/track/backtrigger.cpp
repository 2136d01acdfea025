/*
 * Presets the speed of a traffic car, then waits for the player; on entry it activates the other
 * trigger object before switching its own object off.
 */
#include "track/backtrigger.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "track/TrafficController.h"

namespace st {

ST_COMPONENT(backtrigger) {
    t.Field("ai", &backtrigger::ai);
    t.Field("fronttrigger", &backtrigger::fronttrigger);
}

void backtrigger::Start() {
    if (ai) ai->carSpeed = ai->currentSpeed = 15;
}

void backtrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(fronttrigger, true);
    gameObject().SetActive(false);
}

}  // namespace st
