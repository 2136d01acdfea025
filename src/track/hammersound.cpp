/*
 * Latches `startsound` when the player enters; Start clears it first, so a value loaded through
 * the registered field doesn't last.
 */
#include "track/hammersound.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(hammersound) { t.Field("startsound", &hammersound::startsound); }

void hammersound::Start() { startsound = false; }

void hammersound::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) startsound = true;
}

}  // namespace st
