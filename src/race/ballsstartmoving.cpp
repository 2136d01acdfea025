/*
 * Activates the listed objects when a Player collider enters, then deactivates its own object so
 * it does not fire again.
 */
#include "race/ballsstartmoving.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(ballsstartmoving) { t.Field("footballs", &ballsstartmoving::footballs); }

void ballsstartmoving::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    for (auto& ball : footballs) SetActive(ball, true);
    gameObject().SetActive(false);
}

}  // namespace st
