#pragma once
#include "platform/core/Component.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/ClipPlayer.h"

namespace st {

// The simple player: one clip (same format as Animator's, see Animator.h), started when the
// object wakes if `playAutomatically`, looping or not as the clip says. Scaled time; disabled or
// inactive, it is frozen where it was.
//   {"type": "Animation", "clip": {"length": 2, "loop": true, "tracks": [...]}}
class Animation : public Component {
public:
    AnimationClip clip;
    bool playAutomatically = true;

    void Play();  // from the start
    void Stop();  // stops and rewinds; the pose stays as it was
    bool IsPlaying() const { return playing_; }

    // Dump view (read-only).
    bool isPlaying() const { return playing_; }
    float time() const { return player_.time(); }
    void SetIsPlaying(bool);
    void SetTime(float);

    void Awake() override;
    void Update() override;

private:
    ClipPlayer player_;
    bool playing_ = false;
};

}  // namespace st
