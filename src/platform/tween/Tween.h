#pragma once
#include "platform/core/Object.h"
#include "platform/tween/TweenOps.h"

namespace st {

// A handle to one tween (made by the Tweens factory). See TweenOps for the fluent settings.
class Tween : public TweenOps<Tween> {
public:
    using TweenOps<Tween>::TweenOps;
    using TweenOps<Tween>::Kill;

    // Kills every tween whose target, target's game object or link is `target`; tweens on it
    // inside sequences stop while the rest of their sequence plays on. Returns the number.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    // Live top-level tweens and sequences.
    static size_t RunningCount();
};

}  // namespace st
