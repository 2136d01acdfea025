/*
 * Shows one position label and hides the other, then swaps itself for the partner trigger. Since
 * this object is inactive when the delayed oneoff falls due, hiding the label relies on pending
 * calls outliving deactivation.
 */
#include "race/playerpositiononracefirst.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(playerpositiononracefirst) {
    t.Field("collidersecond", &playerpositiononracefirst::collidersecond);
    t.Field("oneui", &playerpositiononracefirst::oneui);
    t.Field("twoui", &playerpositiononracefirst::twoui);
    t.Method("oneoff", &playerpositiononracefirst::oneoff);
}

void playerpositiononracefirst::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(collidersecond, true);
    SetActive(oneui, true);
    SetActive(twoui, false);
    Invoke("oneoff", kShowSeconds);
    gameObject().SetActive(false);
}

void playerpositiononracefirst::oneoff() { SetActive(oneui, false); }

}  // namespace st
