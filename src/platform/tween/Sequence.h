#pragma once
#include <functional>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenOps.h"

namespace st {

// A timeline of tweens, intervals and callbacks, played as one tween (Tweens::NewSequence()).
//   auto s = Tweens::NewSequence();
//   s.Append(Tweens::AnchorPos(img, {0, 0}, 0.5f)).Append(Tweens::AnchorPos(img, {0, 800}, 0.5f));
//   s.Join(Tweens::Fade(text, 0, 0.5f)).AppendCallback([this] { Hide(); });
// A tween put in a sequence stops playing on its own: the sequence drives it. Its own
// callbacks still fire when the sequence passes them. Build a sequence fully before it
// starts (its first advance); later changes are ignored with a warning. Callbacks fire when
// the sequence plays forwards (not on the backward half of a yoyo loop).
class Sequence : public TweenOps<Sequence> {
public:
    using TweenOps<Sequence>::TweenOps;

    // At the end of the timeline.
    Sequence& Append(const Tween& t);
    Sequence& Append(const Sequence& s);
    // Together with the tween added last (at the time it was put in).
    Sequence& Join(const Tween& t);
    Sequence& Join(const Sequence& s);
    // At a time in seconds from the sequence's start.
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& Insert(float atSeconds, const Sequence& s);
    // At the start, moving everything already there later.
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    Sequence& Put(TweenId child, int which, float atSeconds);
};

}  // namespace st
