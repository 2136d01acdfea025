/*
 * Moves a tween to a given time on its own timeline and brings its value, loop passes, waypoints
 * and callbacks along. Goto takes off the delay, splits the position into loops and hands each
 * stop to Render, which eases it and either applies a value or, for a sequence, passes the eased
 * clock to MoveChildren, which calls Goto on the children in turn. User callbacks can kill the
 * tween, so liveness is checked after each one and false travels up through the callers. Times are
 * whole microseconds.
 */
#include "platform/tween/TweenPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenSystem.h"

namespace st {
namespace {
struct LoopPos {
    int64_t loop;
    int64_t local;
};

// Position p on a timeline of loops of `dur`: the loop and the time into it. The very end of
// a finite timeline is the end of the last loop; any other loop boundary is the next loop's start.
LoopPos split(const TweenCore& c, int64_t p) {
    // The length must be above zero, as it may be divided by below; Goto handles zero-length
    // tweens apart. With three loops of 1000000, position 1000000 is loop 1 at 0, and 3000000 is
    // loop 2 at 1000000.
    const int64_t dur = c.durationUs;
    if (c.loops >= 0 && p >= c.FullDurationUs()) return {std::max(0, c.loops - 1), dur};
    if (c.loops == 1) return {0, p};
    return {p / dur, p % dur};
}

float eased(const TweenCore& c, float fraction) {
    return c.curve ? c.curve(fraction) : Easing::Evaluate(c.ease, fraction, c.overshoot, c.period);
}

bool live(const TweenCore& c, TweenId id) { return TweenSystem::Live(c, id); }
}  // namespace

bool TweenPlayer::Goto(TweenId id, int64_t t, bool fire) {
    TweenCore* c = system_.Find(id);
    return c && Goto(*c, id, t, fire);
}

bool TweenPlayer::Goto(TweenCore& c, TweenId id, int64_t t, bool fire) {
    int64_t prevT = c.timeUs;
    // Stored before any callback runs, so a callback that restarts the tween has its reset time
    // kept.
    c.timeUs = t;
    if (!c.started) {
        if (t < c.delayUs) return true;
        c.started = true;
        prevT = c.delayUs;
        // Start values are read once the delay is over, before OnStart and the first Render, so
        // changes made to the target during the delay count.
        if (!c.isSequence && c.kind && c.kind->capture) c.kind->capture(c, Object::Resolve(c.target));
        if (fire && c.Has(TweenCore::kOnStart)) {
            c.cold->onStart();
            if (!live(c, id)) return false;
        }
    }
    const int64_t full = c.FullDurationUs();
    const int64_t prevP = std::clamp<int64_t>(prevT - c.delayUs, 0, full);
    const int64_t p = std::clamp<int64_t>(t - c.delayUs, 0, full);
    const bool forward = p >= prevP;
    if (c.durationUs <= 0) {
        if (!Render(c, id, 0, 0, fire && forward)) return false;
    } else {
        const LoopPos to = split(c, p);
        const LoopPos from = to.loop == 0 ? LoopPos{0, 0} : split(c, prevP);
        if (forward && to.loop > from.loop) {
            int64_t k = from.loop;
            while (k < to.loop) {
                if (!Render(c, id, k, c.durationUs, fire)) return false;  // out to the end of loop k
                if (fire && c.Has(TweenCore::kOnStepComplete)) {
                    c.cold->onStepComplete();
                    if (!live(c, id)) return false;
                }
                // Far behind (tiny loops at a high time scale): skip to the last few passes.
                if (to.loop - k > kMaxLoopsPerStep) k = to.loop - kMaxLoopsPerStep;
                // Going from loop 0 to loop 200, k becomes 136 and then 137, so 64 loop ends are
                // played out in all: loop 0 and loops 137 to 199.
                ++k;
                if (!Render(c, id, k, 0, fire)) return false;  // into loop k (a restart rewinds)
            }
        }
        if (!Render(c, id, to.loop, to.local, fire && forward)) return false;
    }
    if (fire && c.Has(TweenCore::kOnUpdate)) {
        c.cold->onUpdate();
        if (!live(c, id)) return false;
    }
    const bool done = c.loops >= 0 && p >= full;
    // The flag is raised before the callbacks and keeps them from firing again if the tween is
    // sent to its end twice; moving back from the end clears it.
    if (done && !c.complete) {
        c.complete = true;
        if (fire && c.Has(TweenCore::kOnStepComplete)) {
            c.cold->onStepComplete();
            if (!live(c, id)) return false;
        }
        if (fire && c.Has(TweenCore::kOnComplete)) {
            c.cold->onComplete();
            if (!live(c, id)) return false;
        }
    } else if (!done) {
        c.complete = false;
    }
    return true;
}

bool TweenPlayer::Render(TweenCore& c, TweenId id, int64_t loop, int64_t localUs, bool fire) {
    // Divided in double because a float cannot hold every whole microsecond above 16777216, about
    // 16.8 seconds. A zero-length tween counts as being at the end of its loop.
    float fraction = c.durationUs > 0 ? static_cast<float>(static_cast<double>(localUs) / c.durationUs) : 1.0f;
    if (c.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1 - fraction;
    const float e = eased(c, fraction);
    if (c.isSequence) {
        // A sequence's ease bends its clock; its children keep their own eases.
        const double at = std::clamp(static_cast<double>(e), 0.0, 1.0) * static_cast<double>(c.durationUs);
        return MoveChildren(c, id, c.cold->cursorUs, static_cast<int64_t>(std::llround(at)), fire);
    }
    if (c.kind && c.kind->apply) c.kind->apply(c, Object::Resolve(c.target), e);
    return c.reachedPoint == c.pathPoint || ReportWaypoints(c, id, fire);
}

bool TweenPlayer::ReportWaypoints(TweenCore& c, TweenId id, bool fire) {
    if (!fire || !c.Has(TweenCore::kOnWaypoint)) {
        c.pathPoint = c.reachedPoint;
        return true;
    }
    // Forward: every point passed, in order, even several in one frame. Back: the new one.
    const int target = c.reachedPoint;
    // From -1 to 2 this reports 0, 1 and 2; from 3 back to 1 it reports only 1.
    int next = target > c.pathPoint ? c.pathPoint + 1 : target;
    while (true) {
        c.pathPoint = next;
        c.cold->onWaypointChange(next);
        if (!live(c, id)) return false;
        if (next >= target) break;
        ++next;
    }
    return true;
}

bool TweenPlayer::MoveChildren(TweenCore& c, TweenId id, int64_t fromUs, int64_t toUs, bool fire) {
    c.cold->cursorUs = toUs;
    auto& items = c.cold->items;  // fixed once the sequence has started
    if (toUs >= fromUs) {
        for (size_t i = 0; i < items.size(); ++i) {
            SequenceItem& it = items[i];
            if (toUs < it.startUs) break;  // sorted by start: nothing later is reached
            if (it.child.generation == 0) {
                if (it.fired) continue;
                it.fired = true;
                if (fire && it.callback) {
                    it.callback();
                    if (!live(c, id)) return false;
                }
                continue;
            }
            TweenCore* ch = system_.Find(it.child);
            if (!ch) continue;
            if (!system_.TiesAlive(*ch)) {
                system_.KillQuiet(it.child);
                continue;
            }
            const int64_t ct = std::min(toUs - it.startUs, it.spanUs);
            // A child already at this time is left alone; otherwise a finished one would apply its
            // value and fire OnUpdate again on every advance.
            if (ch->started && ch->timeUs == ct && (ch->complete || ct < it.spanUs)) continue;
            Goto(*ch, it.child, ct, fire);
            if (!live(c, id)) return false;
        }
    } else {
        // Rewinding runs from the last item to the first so that the earliest start value is the
        // one left standing. If one tween takes a value from 0 to 1 and the next from 1 to 2, the
        // second puts back 1 and then the first puts back 0.
        for (size_t i = items.size(); i-- > 0;) {
            SequenceItem& it = items[i];
            if (it.child.generation == 0) {
                if (toUs <= it.startUs) it.fired = false;
                continue;
            }
            TweenCore* ch = system_.Find(it.child);
            if (!ch || !ch->started) continue;
            if (toUs <= it.startUs) {
                Unplay(it.child);
            } else {
                const int64_t ct = std::min(toUs - it.startUs, it.spanUs);
                if (ch->timeUs > ct) Goto(*ch, it.child, ct, false);
            }
        }
    }
    return live(c, id);
}

void TweenPlayer::Unplay(TweenId id) {
    TweenCore* c = system_.Find(id);
    if (!c || !c->started) return;
    if (c->isSequence) {
        if (!MoveChildren(*c, id, c->cold->cursorUs, 0, false)) return;
    } else {
        if (c->kind && c->kind->apply) c->kind->apply(*c, Object::Resolve(c->target), eased(*c, 0));
        // Reset after the apply above, which may have moved the reached point. At -1 no point
        // counts as reached, so the start is reported again.
        c->pathPoint = c->reachedPoint = -1;
    }
    c->timeUs = 0;
    c->complete = false;
}

bool TweenPlayer::FinishLoop(TweenId id) {
    TweenCore* c = system_.Find(id);
    if (!c) return false;
    if (!c->started && !Goto(*c, id, c->delayUs, false)) return false;
    const int64_t p = std::max<int64_t>(0, c->timeUs - c->delayUs);
    // With loops of 1000000 and 2300000 played, this is loop 2, which is then rendered at its end.
    // In a yoyo tween an odd loop ends on the start value.
    const int64_t loop = c->durationUs > 0 ? p / c->durationUs : 0;
    if (!Render(*c, id, loop, c->durationUs, true)) return false;
    c->complete = true;
    if (c->Has(TweenCore::kOnComplete)) {
        c->cold->onComplete();
        if (!live(*c, id)) return false;
    }
    return true;
}

}  // namespace st
