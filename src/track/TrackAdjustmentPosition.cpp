/*
 * Displaces the piece on Awake and tweens it back when a "Player" collider enters; newPosition
 * carries the resting place between the two.
 */
#include "track/TrackAdjustmentPosition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace st {

ST_COMPONENT(TrackAdjustmentPosition) {
    t.Field("speedGoDown", &TrackAdjustmentPosition::speedGoDown);
    t.Field("newPosition", &TrackAdjustmentPosition::newPosition);
}

void TrackAdjustmentPosition::Awake() {
    Transform* piece = transform().GetChild(0);
    if (!piece) {
        Log::Error("TrackAdjustmentPosition on \"" + gameObject().path() + "\": no track piece (first child) to move");
        return;
    }
    // Must be read before the tween below moves the piece, or the displaced spot would become the
    // target. It replaces any loaded newPosition.
    newPosition = piece->localPosition();
    Tweens::LocalMoveZ(*piece, -1, 0.01f);
}

void TrackAdjustmentPosition::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Every player entry starts this again toward the same place.
    if (Transform* piece = transform().GetChild(0)) Tweens::LocalMove(*piece, newPosition, speedGoDown);
}

}  // namespace st
