/*
 * Puts a pooled core and its cold part back to their defaults, keeping the cold pointer for the
 * slot's next tween.
 */
#include "platform/tween/TweenCore.h"

namespace st {

void TweenCore::Reset() {
    // Skips 0 when the counter wraps: after 4294967295 comes 1.
    if (++generation == 0) generation = 1;
    state = State::Free;
    isSequence = false;
    kind = nullptr;
    target = owner = link = ObjectId{};
    durationUs = delayUs = timeUs = 0;
    loops = 1;
    loopType = LoopType::Restart;
    realtime = paused = started = complete = relative = false;
    callbacks = 0;
    ease = Ease::OutQuad;
    overshoot = Easing::kDefaultOvershoot;
    period = Easing::kDefaultPeriod;
    curve = nullptr;
    from = to = Vec4(0);
    axis = -1;
    rotateMode = RotateMode::Fast;
    local = snapping = quaternion = false;
    pathPoint = reachedPoint = -1;
    if (cold) cold->Reset();
}

}  // namespace st
