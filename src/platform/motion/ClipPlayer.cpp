#include "platform/motion/ClipPlayer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace st {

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
    Bind(clip, root);
}

void ClipPlayer::Advance(const AnimationClip& clip, float dt) {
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
        if (!go) continue;
        const AnimationTrack& tr = clip.tracks[i];
        const glm::vec3 v = tr.Sample(time_);
        Transform& t = go->transform();
        switch (tr.property) {
            case AnimatedProperty::LocalPosition: t.setLocalPosition(v); break;
            case AnimatedProperty::LocalEulerAngles: t.setLocalEulerAngles(v); break;
            case AnimatedProperty::LocalScale: t.setLocalScale(v); break;
            case AnimatedProperty::Active:
                if (go->activeSelf() != (v.x != 0)) go->SetActive(v.x != 0);
                break;
        }
    }
}

void ClipPlayer::ReportMissingTargets(const AnimationClip& clip, GameObject& root, const std::string& owner) {
    for (const auto& tr : clip.tracks)
        if (!root.transform().Find(tr.path))
            Log::Warning(owner + " on \"" + root.path() + "\": clip \"" + clip.name + "\" animates \"" + tr.path +
                         "\", which is not a child of it; that track is skipped");
}

}  // namespace st
