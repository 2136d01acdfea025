/*
 * Turns the parent, not this object, when a "Player" collider enters; a volume without a parent
 * does nothing.
 */
#include "track/TrackAdjustmentRotate.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace st {

ST_COMPONENT(TrackAdjustmentRotate) {
    t.Field("newRotation", &TrackAdjustmentRotate::newRotation);
    t.Field("speednewRotation", &TrackAdjustmentRotate::speednewRotation);
    t.Field("isEase", &TrackAdjustmentRotate::isEase);
}

void TrackAdjustmentRotate::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Transform* piece = transform().parent();
    if (!piece) return;
    Tween turn = Tweens::LocalRotate(*piece, newRotation, speednewRotation);
    // OutBack runs past the end angles and comes back; otherwise the tween keeps its default
    // easing.
    if (isEase) turn.SetEase(Ease::OutBack);
}

}  // namespace st
