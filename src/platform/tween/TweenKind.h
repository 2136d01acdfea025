#pragma once

namespace st {

class Object;
struct TweenCore;

// What a tween animates: reads its start value from the target once the tween starts, then
// writes the value for an eased fraction. The target is the live object the tween was made
// for (null only for tweens made without one).
struct TweenKind {
    void (*capture)(TweenCore&, Object* target);
    void (*apply)(TweenCore&, Object* target, float eased);
};

}  // namespace st
