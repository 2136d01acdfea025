/*
 * Turns the assigned opponent body when a collider tagged "aicar" enters or leaves, using a
 * separate rotation for each event.
 */
#include "race/OpponentTurnZone.h"

#include "platform/physics/Collider.h"

namespace st {

void OpponentTurnZone::OnTriggerEnter(Collider& other) { Turn(other, onEnter_); }
void OpponentTurnZone::OnTriggerExit(Collider& other) { Turn(other, onExit_); }

void OpponentTurnZone::Turn(Collider& other, const Vec3& by) {
    // The tag only triggers the turn; the body rotated is the assigned one, and nothing happens
    // when none is set.
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(by);
}

}  // namespace st
