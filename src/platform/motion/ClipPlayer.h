#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/motion/AnimationClip.h"

namespace st {

class GameObject;

// Playback state of one clip on one object's hierarchy: the clip's time and the objects its
// tracks drive. Owned by Animator and Animation; the clip itself stays with the owner, so a
// clip replaced at run time is never read through a stale pointer.
class ClipPlayer {
public:
    // Start `clip` from its beginning; binds each track to its target (missing ones stay null).
    void Begin(const AnimationClip& clip, GameObject& root);
    // Move the time on by dt seconds (negative counts as 0). Looping clips wrap; others stop
    // at their end and report finished, keeping the time past the end in overflow().
    void Advance(const AnimationClip& clip, float dt);
    // Write the clip's values at the current time to the bound objects.
    void Apply(const AnimationClip& clip, GameObject& root);
    // Make the calls of the events the clip's time has reached since the last time this was
    // called (events at 0 count once a clip begins, and again on every loop). A call that
    // restarts this player, or destroys `root`, ends the rest of the pass.
    void FireEvents(const AnimationClip& clip, GameObject& root);

    float time() const { return time_; }
    bool finished() const { return finished_; }
    float overflow() const { return overflow_; }

    // Logs one line per track whose path names no object under `root`.
    static void ReportMissingTargets(const AnimationClip& clip, GameObject& root, const std::string& owner);

private:
    void Bind(const AnimationClip& clip, GameObject& root);
    std::vector<Ref<GameObject>> targets_;  // one per track; sized when a clip begins
    bool FireRange(const AnimationClip& clip, float from, bool fromIncluded, float to, uint64_t begun,
                   const Ref<GameObject>& root);
    float time_ = 0;
    float overflow_ = 0;
    bool finished_ = false;
    // Events not yet fired: those after eventsFrom_ (or at it, when eventsFromIncluded_), through
    // `wraps_` loops, up to time_.
    float eventsFrom_ = 0;
    bool eventsFromIncluded_ = true;
    int wraps_ = 0;
    uint64_t begun_ = 0;  // counts Begin calls, so a call that restarts the clip is noticed
};

}  // namespace st
