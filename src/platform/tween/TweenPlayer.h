#pragma once
#include <cstdint>

#include "platform/tween/TweenTypes.h"

namespace st {

class TweenSystem;
struct TweenCore;

// Moves tweens and sequences along their timelines: delay, loops, easing, start-value
// capture, values, waypoints and callbacks. Every call returns false when the tween died on
// the way (a callback killed it), so callers stop touching it.
class TweenPlayer {
public:
    explicit TweenPlayer(TweenSystem& system) : system_(system) {}

    // To `timeUs` on the tween's own timeline (its delay included). Callbacks fire only when
    // `fire`; moving backwards (inside a yoyo sequence) never fires them.
    bool Goto(TweenId id, int64_t timeUs, bool fire);
    // The same with its core at hand. Cores stay put for the whole advance, so after a
    // callback only their liveness needs checking.
    bool Goto(TweenCore& c, TweenId id, int64_t timeUs, bool fire);
    // Back to the state before it started playing (start values put back, callbacks re-armed).
    void Unplay(TweenId id);
    // Jumps to the end of the current loop and runs the completion callbacks (infinite loops).
    bool FinishLoop(TweenId id);

    // A cap on loop passes played out in one step (tiny loops at a high time scale).
    static constexpr int64_t kMaxLoopsPerStep = 64;

private:
    bool Render(TweenCore& c, TweenId id, int64_t loop, int64_t localUs, bool fire);
    bool MoveChildren(TweenCore& c, TweenId id, int64_t fromUs, int64_t toUs, bool fire);
    bool ReportWaypoints(TweenCore& c, TweenId id, bool fire);

    TweenSystem& system_;
};

}  // namespace st
