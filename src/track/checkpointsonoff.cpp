#include "track/checkpointsonoff.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(checkpointsonoff) {
    t.Field("no", &checkpointsonoff::no);
    t.Field("red1", &checkpointsonoff::red1);
    t.Field("red2", &checkpointsonoff::red2);
    t.Field("green1", &checkpointsonoff::green1);
    t.Field("green2", &checkpointsonoff::green2);
    t.Field("checkpoints", &checkpointsonoff::checkpoints);
    t.Method("offthecollectedone", &checkpointsonoff::offthecollectedone);
}

void checkpointsonoff::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(red1, false);
    SetActive(red2, false);
    SetActive(green1, true);
    SetActive(green2, true);
}

void checkpointsonoff::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    const int count = static_cast<int>(checkpoints.size());
    if (no < 0 || no >= count) {
        // A gate that is not in its own chain is a scene mistake: there is no next gate to trust.
        // Said once, though every collider of the car leaves on its own.
        if (!reported_)
            Log::Error("checkpointsonoff on \"" + gameObject().path() + "\": \"no\" " + std::to_string(no) +
                       " is outside the chain of " + std::to_string(count) + " gates");
        reported_ = true;
    } else if (no + 1 < count) {
        SetActive(checkpoints[static_cast<size_t>(no + 1)], true);
    }  // the last gate has no next one
    Invoke("offthecollectedone", kHideDelay);
}

void checkpointsonoff::offthecollectedone() { gameObject().SetActive(false); }

}  // namespace st
