/*
 * Clears the linked zone's `startsound` at start and again when the player enters, and does
 * nothing if no zone is linked.
 */
#include "track/stophammersound.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(stophammersound) { t.Field("hammersoundobj", &stophammersound::hammersoundobj); }

void stophammersound::Silence() {
    if (hammersound* zone = hammersoundobj.get()) zone->startsound = false;
}

void stophammersound::Start() { Silence(); }

void stophammersound::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) Silence();
}

}  // namespace st
