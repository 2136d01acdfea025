#include "race/playerpositiononracefirst.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(playerpositiononracefirst) {
    t.field("collidersecond", &playerpositiononracefirst::collidersecond);
    t.field("oneui", &playerpositiononracefirst::oneui);
    t.field("twoui", &playerpositiononracefirst::twoui);
    t.method("oneoff", &playerpositiononracefirst::oneoff);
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
