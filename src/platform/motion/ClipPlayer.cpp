/*
 * Moves a clip's time on, writes the sampled values to the objects its tracks name, and makes the
 * calls of events that were passed. The owner calls Begin first and then, each frame, Advance,
 * Apply and FireEvents with the same clip. Advance records the new time and the loops completed;
 * FireEvents uses these to find the stretch since its last call and then clears them.
 */
#include "platform/motion/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace st {

// A path that finds nothing leaves a null target, so targets_ keeps the same indices as the clip's
// tracks.
void ClipPlayer::Bind(const AnimationClip& clip, GameObject& root) {
    targets_.resize(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        Transform* t = root.transform().Find(clip.tracks[i].path);
        targets_[i] = t ? &t->gameObject() : nullptr;
    }
}

void ClipPlayer::Begin(const AnimationClip& clip, GameObject& root) {
    time_ = 0;
    overflow_ = 0;
    finished_ = false;
    eventsFrom_ = 0;
    eventsFromIncluded_ = true;
    wraps_ = 0;
    ++begun_;
    Bind(clip, root);
}

void ClipPlayer::Advance(const AnimationClip& clip, float dt) {
    // The negated test also turns away NaN. Once finished, the time stays at the end until the
    // next Begin.
    if (finished_ || !(dt > 0)) return;
    time_ += dt;
    if (clip.length <= 0) {
        // Nothing to play through: a single pose.
        overflow_ = time_;
        time_ = 0;
        finished_ = !clip.loop;
        if (clip.loop) overflow_ = 0;
        return;
    }
    if (time_ < clip.length) return;
    if (clip.loop) {
        // Whole loops passed in one step (a huge frame or time scale) count for the events.
        const float loops = std::floor(time_ / clip.length);
        // Capped before the cast, since converting a float too large for int is undefined.
        wraps_ += loops > 1e6f ? 1000000 : static_cast<int>(loops);
        time_ = std::fmod(time_, clip.length);
    } else {
        overflow_ = time_ - clip.length;
        time_ = clip.length;
        finished_ = true;
    }
}

void ClipPlayer::Apply(const AnimationClip& clip, GameObject& root) {
    // The clip was replaced under us (a script set the field): bind again.
    if (targets_.size() != clip.tracks.size()) Bind(clip, root);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* go = targets_[i].get();
        // Skips tracks whose object was not found or no longer exists.
        if (!go) continue;
        const AnimationTrack& tr = clip.tracks[i];
        const glm::vec3 v = tr.Sample(time_);
        Transform& t = go->transform();
        switch (tr.property) {
            case AnimatedProperty::LocalPosition: t.SetLocalPosition(v); break;
            case AnimatedProperty::LocalEulerAngles: t.SetLocalEulerAngles(v); break;
            case AnimatedProperty::LocalScale: t.SetLocalScale(v); break;
            case AnimatedProperty::Active:
                // Calls SetActive only on a real change, since this runs every frame.
                if (go->activeSelf() != (v.x != 0)) go->SetActive(v.x != 0);
                break;
        }
    }
}

// Fires events after `from` (or at it, if included) up to and including `to`. Returns false once a
// call has begun a clip on this player or destroyed the root; the caller must then stop without
// touching either again.
bool ClipPlayer::FireRange(const AnimationClip& clip, float from, bool fromIncluded, float to, uint64_t begun,
                           const Ref<GameObject>& root) {
    for (size_t i = 0; i < clip.events.size(); ++i) {
        const AnimationEvent& e = clip.events[i];
        // Relies on the events being in ascending time.
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !fromIncluded)) continue;
        e.call.Invoke();
        if (begun != begun_ || !root.get()) return false;
    }
    return true;
}

void ClipPlayer::FireEvents(const AnimationClip& clip, GameObject& root) {
    const float from = eventsFrom_;
    const bool included = eventsFromIncluded_;
    const int wraps = wraps_;
    // Mark everything up to now as done before calling out, so a call that re-enters sees
    // a consistent player.
    eventsFrom_ = time_;
    eventsFromIncluded_ = false;
    wraps_ = 0;
    if (clip.events.empty()) return;
    const uint64_t begun = begun_;
    const Ref<GameObject> keep = &root;
    if (wraps == 0) {
        FireRange(clip, from, included, time_, begun, keep);
        return;
    }
    // After a wrap the passes are the rest of the old loop, the whole loops between, then the
    // start of the current one. Going from 1.5 to 0.5 over two wraps of a 2 s clip fires an event
    // at 0.2 twice. At most two whole loops are replayed, so larger jumps make fewer calls than
    // loops passed.
    if (!FireRange(clip, from, included, clip.length, begun, keep)) return;
    // More than one loop in a step: each whole loop once more, but not without bound.
    for (int k = 1; k < std::min(wraps, 3); ++k)
        if (!FireRange(clip, 0, true, clip.length, begun, keep)) return;
    FireRange(clip, 0, true, time_, begun, keep);
}

// Only logs and binds nothing. Begin looks the paths up again, so a child added later is still
// found the next time the clip starts.
void ClipPlayer::ReportMissingTargets(const AnimationClip& clip, GameObject& root, const std::string& owner) {
    for (const auto& tr : clip.tracks)
        if (!root.transform().Find(tr.path))
            Log::Warning(owner + " on \"" + root.path() + "\": clip \"" + clip.name + "\" animates \"" + tr.path +
                         "\", which is not a child of it; that track is skipped");
}

}  // namespace st
