#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenTypes.h"

namespace st {

// The settings and controls shared by Tween and Sequence handles, fluent style:
//   Tweens::Move(t, {0, 2, 0}, 1).SetEase(Ease::OutBack).SetDelay(0.5f).OnComplete([] { ... });
// A handle is a small value (an id); copies name the same tween. Every call on a handle whose
// tween has finished or been killed does nothing, so handles may be kept around safely.
// Settings that shape the timeline (delay, loops) must be made before the tween goes into
// a sequence or starts playing. Callbacks may kill, restart and create tweens (their own
// included), but must not replace the very callback that is running.
template <class Self>
class TweenOps {
public:
    TweenOps() = default;
    explicit TweenOps(TweenId id) : id_(id) {}

    // Default OutQuad for tweens, Linear for sequences (a sequence's ease bends its clock).
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = Easing::kDefaultPeriod);
    Self& SetEase(EaseCurve curve);
    Self& SetDelay(float seconds);
    // `loops` -1 plays forever; 0 is treated as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real (unscaled) time, so it plays on while the time scale is 0.
    Self& SetUpdate(bool realtime);
    // The end value is an offset from the start value (tweens of values only).
    Self& SetRelative(bool relative = true);
    // Also dies quietly with `object`, and Tween::Kill(object) reaches it.
    Self& SetLink(const Object& object);

    Self& OnStart(std::function<void()> fn);          // when it starts playing (after its delay)
    Self& OnUpdate(std::function<void()> fn);         // after every advance that moved it
    Self& OnStepComplete(std::function<void()> fn);   // at the end of every loop
    Self& OnComplete(std::function<void()> fn);       // once, at the very end
    // Path tweens: the index of the path point just reached (0 is the start position, i is
    // waypoint i - 1); every point is reported in order, the start when the path begins.
    Self& OnWaypointChange(std::function<void(int)> fn);

    // Stops it where it is, or (`complete`) plays it to its end first, callbacks included.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart();

    bool IsActive() const;   // alive: not finished, not killed
    bool IsPlaying() const;  // alive and not paused
    float Elapsed() const;   // seconds played, delay excluded, every loop counted
    float Duration(bool includeLoops = true) const;  // -1 when it loops forever
    TweenId id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    TweenId id_{};
};

}  // namespace st
