/*
 * Starts a rotation tween on the car that LevelManager holds, not on whatever entered; without a
 * manager or a car it does nothing.
 */
#include "track/RotatePlayer.h"

#include "level/LevelManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tweens.h"

namespace st {

ST_COMPONENT(RotatePlayer) {
    t.Field("newRotation", &RotatePlayer::newRotation);
    t.Field("time", &RotatePlayer::time);
}

void RotatePlayer::OnTriggerEnter(Collider&) {
    LevelManager* lm = LevelManager::instance.get();
    if (Transform* car = lm ? lm->PlayerTransform.get() : nullptr)
        Tweens::Rotate(*car, newRotation, time, RotateMode::Fast);
}

}  // namespace st
