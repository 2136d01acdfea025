#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenCold.h"
#include "platform/tween/TweenKind.h"
#include "platform/tween/TweenTypes.h"

namespace st {

// One pooled tween or sequence. Plain data; the TweenSystem owns every core and the
// TweenPlayer moves them along their timelines. Vectors and functions keep their capacity
// when a slot is reused, so steady play allocates nothing.
struct TweenCore {
    enum class State : uint8_t { Free, Running, Nested, Killed };
    // Which callbacks are set, so the advance never touches the cold callback storage.
    enum Callback : uint8_t { kOnStart = 1, kOnUpdate = 2, kOnStepComplete = 4, kOnComplete = 8, kOnWaypoint = 16 };

    // ---- hot: what every advance reads, kept together at the front ----
    uint32_t generation = 1;
    State state = State::Free;
    bool isSequence = false;
    bool paused = false;
    bool realtime = false;
    bool started = false;     // start values captured
    bool complete = false;
    LoopType loopType = LoopType::Restart;
    uint8_t callbacks = 0;    // Callback bits
    int loops = 1;            // -1: forever

    // Timing, in whole microseconds like the clocks.
    int64_t durationUs = 0;   // one loop
    int64_t delayUs = 0;
    int64_t timeUs = 0;       // since it began playing, delay included

    // What it animates and what it lives as long as.
    const TweenKind* kind = nullptr;
    ObjectId target{};  // the animated object; killed quietly when it is gone
    ObjectId link{};    // an extra object whose death kills the tween (SetLink)
    ObjectId owner{};   // the target's game object (Kill(gameObject) reaches its tweens)

    Ease ease = Ease::OutQuad;
    int axis = -1;            // per-axis tweens: 0..2 (-1: every axis)
    float overshoot = Easing::kDefaultOvershoot;
    float period = Easing::kDefaultPeriod;
    EaseCurve curve = nullptr;

    // Values: `from` is captured when the tween starts, `to` is the end value. Rotations keep
    // quaternions in them (x, y, z, w).
    Vec4 from{0}, to{0};
    int pathPoint = -1;       // last path point reported to onWaypointChange
    int reachedPoint = -1;    // last path point reached (set by the path kinds)
    bool snapping = false;    // shakes: whole units only
    bool quaternion = false;  // value tweens of rotations: slerp instead of lerp
    bool local = false;
    bool relative = false;
    RotateMode rotateMode = RotateMode::Fast;

    // ---- cold: read when a tween starts, ends or calls back; kept apart so the advance
    // walks dense memory ----
    TweenCold* cold = nullptr;  // this slot's own, for as long as the system lives

    // Back to a free slot for the next tween; the generation moves on so old handles go stale.
    void Reset();
    bool Has(Callback c) const { return (callbacks & c) != 0; }
    void SetCallback(std::function<void()>& slot, std::function<void()> fn, Callback bit) {
        slot = std::move(fn);
        callbacks = slot ? (callbacks | bit) : (callbacks & ~bit);
    }

    int64_t FullDurationUs() const {
        if (loops < 0) return INT64_MAX / 4;
        return durationUs * loops;
    }
    int64_t SpanUs() const {  // the length it takes in a parent sequence
        const int n = loops < 0 ? 1 : loops;
        return delayUs + durationUs * n;
    }
};

}  // namespace st
