/*
 * Keeps the pool of tweens and drives it once per frame: Create hands out a slot and queues its
 * id, and AdvanceTweens moves queued ids into the running list, has the player move each one and
 * then recycles the dead slots. Ids carry a generation that Find checks against the slot. Killing
 * only marks a tween and lists its slot; the core is reset at the end of the next advance, because
 * callers further up the stack may still hold it. Tweens nested in a sequence drop out of the
 * running list and move only through that sequence.
 */
#include "platform/tween/TweenSystem.h"
#include "platform/core/SystemOrder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Tweens, [] { return std::make_unique<TweenSystem>(); });

// One-entry cache of the current runtime's system; the system clears it when it goes.
Runtime* g_cachedRuntime = nullptr;
TweenSystem* g_cachedSystem = nullptr;


// Only game objects and components lead to a scene. A destroyed object or one of another kind
// gives null, which TiedOutside does not count as a tie to another scene.
Scene* sceneOf(ObjectId id) {
    Object* o = Object::Resolve(id);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->scene();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().scene();
    return nullptr;
}
}  // namespace

TweenSystem::TweenSystem() : player_(*this) {}

TweenSystem::~TweenSystem() {
    // Without this, a later Runtime at the same address would match the cache and be given a
    // destroyed system.
    if (g_cachedSystem == this) {
        g_cachedSystem = nullptr;
        g_cachedRuntime = nullptr;
    }
}

TweenSystem* TweenSystem::Get() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    if (rt != g_cachedRuntime || !g_cachedSystem) {
        g_cachedSystem = rt->system<TweenSystem>();
        g_cachedRuntime = g_cachedSystem ? rt : nullptr;
    }
    return g_cachedSystem;
}

// ---- pool ----

TweenId TweenSystem::Create(const TweenKind* kind, Object* target, ObjectId owner, float durationSeconds) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // With 256 slots in a chunk, index 300 is slot 44 of chunk 1. Each core is linked to its
        // cold part here, when the chunk is made.
        if (used_ == chunks_.size() * kChunkSize) {
            chunks_.push_back(std::make_unique<TweenCore[]>(kChunkSize));
            coldChunks_.push_back(std::make_unique<TweenCold[]>(kChunkSize));
            for (uint32_t i = 0; i < kChunkSize; ++i) chunks_.back()[i].cold = &coldChunks_.back()[i];
        }
        index = used_++;
    }
    TweenCore& c = core(index);
    c.state = TweenCore::State::Running;
    c.kind = kind;
    c.target = target ? target->id() : ObjectId{};
    c.owner = owner;
    c.durationUs = TweenSecondsToUs(durationSeconds);
    const TweenId id{index, c.generation};
    pending_.push_back(id);
    return id;
}

TweenId TweenSystem::CreateSequence() {
    TweenId id = Create(nullptr, nullptr, ObjectId{}, 0);
    TweenCore& c = core(id.index);
    c.isSequence = true;
    c.ease = Ease::Linear;  // a sequence's clock runs straight unless asked otherwise
    return id;
}

void TweenSystem::KillQuiet(TweenId id) {
    TweenCore* c = Find(id);
    if (!c) return;
    // From here on Find and Live reject the id, so a second kill does nothing and the slot cannot
    // enter dead_ twice.
    c->state = TweenCore::State::Killed;
    dead_.push_back(id.index);
    for (const SequenceItem& it : c->cold->items)
        if (it.child.generation) KillQuiet(it.child);
}

void TweenSystem::ReleaseDead() {
    for (uint32_t index : dead_) {
        core(index).Reset();
        free_.push_back(index);
    }
    dead_.clear();
}

// ---- lifetime ties ----

bool TweenSystem::TiesAlive(const TweenCore& c) const {
    if (c.link.generation && !Object::Resolve(c.link)) return false;
    if (!c.isSequence) return !c.target.generation || Object::Resolve(c.target);
    if (c.link.generation) return true;
    // A sequence lives while any of its tweens still has something to animate.
    bool anyTweens = false;
    for (const SequenceItem& it : c.cold->items) {
        if (!it.child.generation) continue;
        const TweenCore* ch = Find(it.child);
        if (!ch) continue;
        if (!ch->isSequence && !ch->target.generation && !ch->link.generation) return true;  // untied
        anyTweens = true;
        if (TiesAlive(*ch)) return true;
    }
    // Children that were already killed do not count. A sequence of callbacks only, or one whose
    // tweens have all been stopped, therefore plays on.
    return !anyTweens;
}

bool TweenSystem::TiedTo(const TweenCore& c, ObjectId t) const {
    return (c.target.generation && c.target == t) || (c.owner.generation && c.owner == t) ||
           (c.link.generation && c.link == t);
}

bool TweenSystem::TiedOutside(const TweenCore& c, const Scene& scene, bool& tied) const {
    for (ObjectId id : {c.target, c.owner, c.link}) {
        if (!id.generation) continue;
        tied = true;
        Scene* s = sceneOf(id);
        // One tie to an object in another scene is enough to survive, whatever the other ties are.
        if (s && s != &scene) return true;
    }
    if (c.isSequence && !c.link.generation)
        for (const SequenceItem& it : c.cold->items)
            if (const TweenCore* ch = it.child.generation ? Find(it.child) : nullptr)
                if (TiedOutside(*ch, scene, tied)) return true;
    return false;
}

// ---- the advance ----

void TweenSystem::AdvanceTweens(Runtime& rt) {
    // Tweens that were put into a sequence since they were created are dropped here, as their
    // sequence moves them.
    for (TweenId id : pending_)
        if (const TweenCore* c = Find(id); c && c->state == TweenCore::State::Running) running_.push_back(id);
    pending_.clear();

    const int64_t scaledDt = rt.clock().deltaUs;
    const int64_t realDt = rt.clock().unscaledDeltaUs;
    const size_t n = running_.size();  // tweens made by callbacks wait in pending_
    for (size_t i = 0; i < n; ++i) {
        const TweenId id = running_[i];
        TweenCore* c = Find(id);
        if (!c || c->state != TweenCore::State::Running || c->paused) continue;
        // Checked before the move, so a tween whose target has gone is not applied and fires
        // nothing.
        if (!TiesAlive(*c)) {
            KillQuiet(id);
            continue;
        }
        const int64_t dt = c->realtime ? realDt : scaledDt;
        // A tween that has not started still goes through at zero time, so one without a delay
        // captures its start value and is applied at once.
        if (dt == 0 && c->started) continue;
        // A callback that restarts the tween clears the complete flag, and the tween then stays in
        // the list.
        if (player_.Goto(*c, id, c->timeUs + dt, true) && c->complete) KillQuiet(id);
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [this](TweenId id) {
                                      const TweenCore* c = Find(id);
                                      return !c || c->state != TweenCore::State::Running;
                                  }),
                   running_.end());
    ReleaseDead();
}

void TweenSystem::SceneUnloading(Runtime&, Scene& scene) {
    // Killing changes only states and dead_, so both lists can be walked directly; the killed ids
    // drop out in the next advance.
    for (auto* list : {&running_, &pending_})
        for (TweenId id : *list)
            if (const TweenCore* c = Find(id); c && c->state == TweenCore::State::Running) {
                bool tied = false;
                if (!TiedOutside(*c, scene, tied)) KillQuiet(id);
            }
}

// ---- control ----

void TweenSystem::Kill(TweenId id, bool complete) {
    TweenCore* c = Find(id);
    if (!c) return;
    if (c->state == TweenCore::State::Nested) {
        Log::Warning("tween: a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    // A tween that is already complete, such as one killed from its own OnComplete, goes straight
    // to the quiet kill. Complete kills the tween itself, so the handle is looked up again before
    // going on.
    if (complete && !c->complete) {
        Complete(id);
        if (!Find(id)) return;
    }
    KillQuiet(id);
}

void TweenSystem::Complete(TweenId id) {
    TweenCore* c = Find(id);
    if (!c || c->complete) return;
    if (c->state == TweenCore::State::Nested) {
        Log::Warning("tween: a tween inside a sequence completes with its sequence");
        return;
    }
    if (!TiesAlive(*c)) {
        KillQuiet(id);
        return;
    }
    // An endless tween has no last moment, so it finishes with its current loop. Otherwise a delay
    // of 500000 and a full length of 2000000 take it to 2500000.
    const bool ok = c->loops < 0 ? player_.FinishLoop(id) : player_.Goto(id, c->delayUs + c->FullDurationUs(), true);
    if (ok) KillQuiet(id);
}

void TweenSystem::Restart(TweenId id) {
    TweenCore* c = Find(id);
    if (!c) return;
    if (c->state == TweenCore::State::Nested) {
        Log::Warning("tween: a tween inside a sequence restarts with its sequence");
        return;
    }
    player_.Unplay(id);
    if (!(c = Find(id))) return;
    // Unplay returns at once for a tween still in its delay, so the clock is reset here as well
    // and the delay runs again from zero.
    c->timeUs = 0;
    c->complete = false;
    c->paused = false;
}

int TweenSystem::KillTarget(ObjectId target, bool complete) {
    if (!target.generation) return 0;
    int killed = 0;
    // Nested tweens on the target stop; their sequence goes on with the rest.
    auto stopNested = [&](auto& self, TweenCore& seq) -> void {
        for (const SequenceItem& it : seq.cold->items) {
            TweenCore* ch = it.child.generation ? Find(it.child) : nullptr;
            if (!ch) continue;
            if (TiedTo(*ch, target)) {
                // A nested tween's end value is applied directly, without callbacks, and only if
                // it has started, since its start value is captured at that moment.
                if (complete && ch->kind && ch->kind->apply && ch->started)
                    ch->kind->apply(*ch, Object::Resolve(ch->target), 1.0f);
                KillQuiet(it.child);
                ++killed;
            } else if (ch->isSequence) {
                self(self, *ch);
            }
        }
    };
    for (auto* list : {&running_, &pending_}) {
        // Indexed, with the size read anew each time, because callbacks fired by Kill may create
        // tweens and grow pending_.
        for (size_t i = 0; i < list->size(); ++i) {
            const TweenId id = (*list)[i];
            TweenCore* c = Find(id);
            if (!c || c->state != TweenCore::State::Running) continue;
            if (TiedTo(*c, target)) {
                Kill(id, complete);
                ++killed;
            } else if (c->isSequence) {
                stopNested(stopNested, *c);
            }
        }
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    for (auto* list : {&running_, &pending_})
        for (size_t i = 0; i < list->size(); ++i)
            if (const TweenCore* c = Find((*list)[i]); c && c->state == TweenCore::State::Running) {
                Kill((*list)[i], complete);
                ++killed;
            }
    return killed;
}

bool TweenSystem::IsTweening(ObjectId target) const {
    if (!target.generation) return false;
    // Scanning the slots finds nested tweens too, without walking through the sequences. Free and
    // killed slots are ruled out by their state.
    for (uint32_t i = 0; i < used_; ++i) {
        const TweenCore& c = core(i);
        if ((c.state == TweenCore::State::Running || c.state == TweenCore::State::Nested) && TiedTo(c, target))
            return true;
    }
    return false;
}

size_t TweenSystem::RunningCount() const {
    size_t count = 0;
    for (const auto* list : {&running_, &pending_})
        for (TweenId id : *list)
            if (const TweenCore* c = Find(id); c && c->state == TweenCore::State::Running) ++count;
    return count;
}

// ---- sequences ----

TweenCore* TweenSystem::Building(TweenId sequence, const char* what) {
    TweenCore* s = Find(sequence);
    if (!s || !s->isSequence) return nullptr;  // a finished sequence: nothing to add to
    // The started flag is set once the delay has passed, so a sequence still waiting out its delay
    // can be changed.
    if (s->started) {
        Log::Warning(std::string("sequence: ") + what + " ignored; a sequence cannot change once it has started");
        return nullptr;
    }
    return s;
}

bool TweenSystem::Nest(TweenId sequence, TweenId child, int64_t atUs) {
    TweenCore* s = Building(sequence, "adding a tween");
    if (!s) return false;
    TweenCore* c = Find(child);
    if (!c) {
        Log::Warning("sequence: the tween to add has already finished or was killed");
        return false;
    }
    if (c->state == TweenCore::State::Nested) {
        Log::Warning("sequence: the tween is already in a sequence");
        return false;
    }
    if (c->started || c->timeUs > 0) {
        Log::Warning("sequence: the tween has already started playing on its own");
        return false;
    }
    // Climbs from the sequence through its parents. If A holds B, adding A to B meets A on the
    // second step and is refused.
    for (TweenId p = sequence; p.generation; p = Find(p) ? Find(p)->cold->parent : TweenId{})
        if (p == child) {
            Log::Warning("sequence: a sequence cannot contain itself");
            return false;
        }
    if (c->loops < 0) {
        Log::Warning("sequence: a tween looping forever plays one loop inside a sequence");
        c->loops = 1;
    }
    c->state = TweenCore::State::Nested;
    c->cold->parent = sequence;
    c->paused = false;
    // Prepending a span of 500000 to a sequence of 1000000 moves the old items 500000 later, makes
    // the length 1500000 and puts the new tween at 0.
    if (atUs < 0) {
        // Prepend: everything already there moves later.
        for (SequenceItem& it : s->cold->items) it.startUs += c->SpanUs();
        s->durationUs += c->SpanUs();
        atUs = 0;
    }
    SequenceItem item;
    item.startUs = atUs;
    item.spanUs = c->SpanUs();
    item.child = child;
    // The new item goes after those with the same start, so equal starts run in the order they
    // were added. MoveChildren needs this sorting, as it stops at the first item not yet reached.
    auto pos = std::upper_bound(s->cold->items.begin(), s->cold->items.end(), atUs,
                                [](int64_t t, const SequenceItem& it) { return t < it.startUs; });
    s->cold->items.insert(pos, std::move(item));
    s->durationUs = std::max(s->durationUs, atUs + c->SpanUs());
    s->cold->lastInsertUs = atUs;
    return true;
}

bool TweenSystem::AddCallback(TweenId sequence, int64_t atUs, std::function<void()> fn) {
    TweenCore* s = Building(sequence, "adding a callback");
    if (!s) return false;
    SequenceItem item;
    item.startUs = std::max<int64_t>(0, atUs);
    item.callback = std::move(fn);
    auto pos = std::upper_bound(s->cold->items.begin(), s->cold->items.end(), item.startUs,
                                [](int64_t t, const SequenceItem& it) { return t < it.startUs; });
    s->cold->items.insert(pos, std::move(item));
    s->durationUs = std::max(s->durationUs, atUs);
    return true;
}

bool TweenSystem::AddInterval(TweenId sequence, int64_t atUs, int64_t lengthUs) {
    TweenCore* s = Building(sequence, "adding an interval");
    if (!s) return false;
    lengthUs = std::max<int64_t>(0, lengthUs);
    if (atUs < 0) {
        for (SequenceItem& it : s->cold->items) it.startUs += lengthUs;
        s->cold->lastInsertUs += lengthUs;
        s->durationUs += lengthUs;
    } else {
        // An interval stores no item; it only lengthens the sequence. Adding 500000 at 1000000
        // makes it at least 1500000 long, while one that fits inside the existing length changes
        // nothing.
        s->durationUs = std::max(s->durationUs, atUs + lengthUs);
    }
    return true;
}

}  // namespace st
