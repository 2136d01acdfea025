/*
 * Builds a sequence's timeline by working out a start time in microseconds and handing the item to
 * the TweenSystem. Tweens and nested sequences go through Put, while intervals and callbacks go to
 * the system directly. Each call returns the same handle, so calls chain even when there is no
 * system.
 */
#include "platform/tween/Sequence.h"

#include <cmath>

#include "platform/tween/TweenSystem.h"

namespace st {
namespace {
enum Where { kAppend, kJoin, kInsert, kPrepend };

}  // namespace

// Reads the position from the sequence's core before nesting. With durationUs 500000 and
// lastInsertUs 0, an append starts at 500000 and a join at 0. An id that finds no core leaves the
// sequence as it was.
Sequence& Sequence::Put(TweenId child, int which, float atSeconds) {
    TweenSystem* sys = TweenSystem::Get();
    const TweenCore* c = sys ? sys->Find(id_) : nullptr;
    if (!c) return *this;
    int64_t at = 0;
    switch (which) {
        case kAppend: at = c->durationUs; break;
        case kJoin: at = c->cold->lastInsertUs; break;
        case kInsert: at = TweenSecondsToUs(atSeconds); break;
        // A negative start marks a prepend; it is not a time on the timeline.
        case kPrepend: at = -1; break;
        default: break;
    }
    sys->Nest(id_, child, at);
    return *this;
}

Sequence& Sequence::Append(const Tween& t) { return Put(t.id(), kAppend, 0); }
Sequence& Sequence::Append(const Sequence& s) { return Put(s.id(), kAppend, 0); }
Sequence& Sequence::Join(const Tween& t) { return Put(t.id(), kJoin, 0); }
Sequence& Sequence::Join(const Sequence& s) { return Put(s.id(), kJoin, 0); }
Sequence& Sequence::Insert(float at, const Tween& t) { return Put(t.id(), kInsert, at); }
Sequence& Sequence::Insert(float at, const Sequence& s) { return Put(s.id(), kInsert, at); }
Sequence& Sequence::Prepend(const Tween& t) { return Put(t.id(), kPrepend, 0); }

Sequence& Sequence::AppendInterval(float seconds) {
    TweenSystem* sys = TweenSystem::Get();
    if (const TweenCore* c = sys ? sys->Find(id_) : nullptr) sys->AddInterval(id_, c->durationUs, TweenSecondsToUs(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // Needs nothing from the core, so the id goes on without a lookup here.
    if (TweenSystem* sys = TweenSystem::Get()) sys->AddInterval(id_, -1, TweenSecondsToUs(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    TweenSystem* sys = TweenSystem::Get();
    if (const TweenCore* c = sys ? sys->Find(id_) : nullptr) sys->AddCallback(id_, c->durationUs, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (TweenSystem* sys = TweenSystem::Get()) sys->AddCallback(id_, TweenSecondsToUs(at), std::move(fn));
    return *this;
}

}  // namespace st
