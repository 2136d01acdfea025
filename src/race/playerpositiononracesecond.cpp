/*
 * Mirrors the first-place marker: it shows the second-place label, re-arms the other trigger and
 * switches itself off, so the two fire in turn. Here too twooff falls due after this object has
 * gone inactive.
 */
#include "race/playerpositiononracesecond.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(playerpositiononracesecond) {
    t.Field("colliderfirst", &playerpositiononracesecond::colliderfirst);
    t.Field("oneui", &playerpositiononracesecond::oneui);
    t.Field("twoui", &playerpositiononracesecond::twoui);
    t.Method("twooff", &playerpositiononracesecond::twooff);
}

void playerpositiononracesecond::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(colliderfirst, true);
    SetActive(oneui, false);
    SetActive(twoui, true);
    Invoke("twooff", kShowSeconds);
    gameObject().SetActive(false);
}

void playerpositiononracesecond::twooff() { SetActive(twoui, false); }

}  // namespace st
