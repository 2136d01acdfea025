/*
 * Puts a traffic car's two speed fields at 30 on start, then activates `backtrigger` and
 * deactivates itself once a collider tagged Player enters.
 */
#include "track/fronttriggerai.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "track/TrafficController.h"

namespace st {

ST_COMPONENT(fronttriggerai) {
    t.Field("ai", &fronttriggerai::ai);
    t.Field("backtrigger", &fronttriggerai::backtrigger);
}

void fronttriggerai::Start() {
    if (ai) ai->carSpeed = ai->currentSpeed = 30;
}

void fronttriggerai::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(backtrigger, true);
    gameObject().SetActive(false);
}

}  // namespace st
