/*
 * Implements the fluent settings and controls shared by the Tween and Sequence handles. A handle
 * holds an id, and each call looks the core up afresh, so a call on an id that finds nothing does
 * nothing or returns a zero value. Settings write straight to the core, while Kill, Complete and
 * Restart go through the TweenSystem. Delay and loops must be set before the tween starts or is
 * nested.
 */
#include "platform/tween/TweenOps.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace st {
namespace {
TweenCore* core(TweenId id) {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->Find(id) : nullptr;
}

// Timeline settings: only before the tween plays, and not once a sequence has measured it.
TweenCore* shapeable(TweenId id, const char* what) {
    TweenCore* c = core(id);
    // A started tween is refused silently; the warning below is for nested ones.
    if (!c || c->started) return nullptr;
    if (c->state == TweenCore::State::Nested) {
        Log::Warning(std::string("tween: ") + what + " ignored; set it before putting the tween in a sequence");
        return nullptr;
    }
    return c;
}
}  // namespace

template <class Self>
Self& TweenOps<Self>::SetEase(Ease ease) {
    if (TweenCore* c = core(id_)) {
        c->ease = ease;
        // Drops a hand-written curve set earlier, leaving the named ease as the one in force.
        c->curve = nullptr;
    }
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* c = core(id_)) {
        c->ease = ease;
        c->curve = nullptr;
        // Each number is checked by itself: a NaN overshoot with period 0.5 keeps the old
        // overshoot and still takes the period.
        if (std::isfinite(overshootOrAmplitude)) c->overshoot = overshootOrAmplitude;
        if (std::isfinite(period) && period > 0) c->period = period;
    }
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetEase(EaseCurve curve) {
    if (TweenCore* c = core(id_)) c->curve = curve;
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetDelay(float seconds) {
    if (TweenCore* c = shapeable(id_, "SetDelay")) c->delayUs = TweenSecondsToUs(seconds);
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = shapeable(id_, "SetLoops")) {
        // Any negative count becomes -1 (forever), and 0 becomes a single loop.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetUpdate(bool realtime) {
    if (TweenCore* c = core(id_)) c->realtime = realtime;
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetRelative(bool relative) {
    // Unlike the delay and loops, this can still be set on a nested tween, as long as it hasn't
    // started.
    if (TweenCore* c = core(id_); c && !c->started) c->relative = relative;
    return self();
}

template <class Self>
Self& TweenOps<Self>::SetLink(const Object& object) {
    if (TweenCore* c = core(id_)) c->link = object.id();
    return self();
}

template <class Self>
Self& TweenOps<Self>::OnStart(std::function<void()> fn) {
    // An empty function clears the callback and its bit, so the two stay in step.
    if (TweenCore* c = core(id_)) c->SetCallback(c->cold->onStart, std::move(fn), TweenCore::kOnStart);
    return self();
}
template <class Self>
Self& TweenOps<Self>::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = core(id_)) c->SetCallback(c->cold->onUpdate, std::move(fn), TweenCore::kOnUpdate);
    return self();
}
template <class Self>
Self& TweenOps<Self>::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = core(id_)) c->SetCallback(c->cold->onStepComplete, std::move(fn), TweenCore::kOnStepComplete);
    return self();
}
template <class Self>
Self& TweenOps<Self>::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = core(id_)) c->SetCallback(c->cold->onComplete, std::move(fn), TweenCore::kOnComplete);
    return self();
}
template <class Self>
Self& TweenOps<Self>::OnWaypointChange(std::function<void(int)> fn) {
    if (TweenCore* c = core(id_)) {
        c->cold->onWaypointChange = std::move(fn);
        // Done by hand because SetCallback takes functions without arguments. The bit is taken
        // from the stored function, as fn has been moved from.
        c->callbacks = c->cold->onWaypointChange ? (c->callbacks | TweenCore::kOnWaypoint)
                                           : (c->callbacks & ~TweenCore::kOnWaypoint);
    }
    return self();
}

template <class Self>
void TweenOps<Self>::Kill(bool complete) {
    if (TweenSystem* s = TweenSystem::Get()) s->Kill(id_, complete);
}
template <class Self>
void TweenOps<Self>::Complete() {
    if (TweenSystem* s = TweenSystem::Get()) s->Complete(id_);
}
template <class Self>
void TweenOps<Self>::Pause() {
    // A nested tween can't be paused by its own handle, since its sequence drives it.
    if (TweenCore* c = core(id_); c && c->state == TweenCore::State::Running) c->paused = true;
}
template <class Self>
void TweenOps<Self>::Play() {
    if (TweenCore* c = core(id_)) c->paused = false;
}
template <class Self>
void TweenOps<Self>::Restart() {
    if (TweenSystem* s = TweenSystem::Get()) s->Restart(id_);
}

template <class Self>
bool TweenOps<Self>::IsActive() const {
    return core(id_) != nullptr;
}
template <class Self>
bool TweenOps<Self>::IsPlaying() const {
    const TweenCore* c = core(id_);
    // A tween still waiting out its delay counts as playing.
    return c && !c->paused && !c->complete;
}
template <class Self>
float TweenOps<Self>::Elapsed() const {
    const TweenCore* c = core(id_);
    if (!c) return 0;
    // Leaves out the delay: with a 0.5 s delay, timeUs 1250000 gives 0.75, and 200000 gives 0
    // instead of a negative time. The scaling is done in double because float holds whole
    // microseconds exactly only up to about 16.8 s.
    return static_cast<float>(static_cast<double>(std::max<int64_t>(0, c->timeUs - c->delayUs)) * 1e-6);
}
template <class Self>
float TweenOps<Self>::Duration(bool includeLoops) const {
    const TweenCore* c = core(id_);
    if (!c) return 0;
    if (includeLoops && c->loops < 0) return -1;
    // The delay isn't counted: three loops of 500000 give 1.5 s.
    const int64_t us = includeLoops ? c->FullDurationUs() : c->durationUs;
    return static_cast<float>(static_cast<double>(us) * 1e-6);
}

// The member bodies live in this .cpp, so each handle type has to be instantiated here or its
// calls won't link.
template class TweenOps<Tween>;
template class TweenOps<Sequence>;

}  // namespace st
