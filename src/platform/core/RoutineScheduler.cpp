/*
 * Keeps suspended coroutines in a list, each with its owner's id, and resumes them when the clock
 * passes their deadline or a fixed step ends. Start and both resume passes go through Advance,
 * which runs a routine to its next wait and arms that wait. Stopping only marks an entry; Sweep
 * destroys the coroutine frame, at once or when the current pass ends.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace st {

// Runs inside the coroutine's own handler, so a bare throw recovers the exception's type.
// Returning normally takes the coroutine to its final suspend point, where Advance sees it as
// done.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an exception");
    }
}

namespace {
int64_t toUs(float s) { return s <= 0 ? 0 : static_cast<int64_t>(std::llround(static_cast<double>(s) * 1e6)); }
}  // namespace

// The waits record relative amounts; the scheduler turns them into deadlines when it arms them.
detail::WaitAwaiter WaitForSeconds(float s) { return {{RoutineWait::Kind::ScaledTime, toUs(s)}}; }
detail::WaitAwaiter WaitForSecondsRealtime(float s) { return {{RoutineWait::Kind::RealTime, toUs(s)}}; }
detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 1}}; }
detail::WaitAwaiter WaitForFixedUpdate() { return {{RoutineWait::Kind::FixedUpdate, 0}}; }

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Turns the relative amount into a deadline on the matching clock: 0.5 s awaited at scaledUs
// 2000000 becomes 2500000. This must happen once per wait, as it adds in place.
void RoutineScheduler::ArmWait(Entry& e, const Clock& clock) {
    RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::ScaledTime: w.until += clock.scaledUs; break;
        case RoutineWait::Kind::RealTime: w.until += clock.unscaledUs; break;
        case RoutineWait::Kind::Frame: w.until += clock.frame; break;
        default: break;
    }
}

bool RoutineScheduler::Advance(Entry& e, const Clock& clock) {
    // Clears the old wait, so a routine that suspends without setting one reads as None and is due
    // at the next ResumeDue.
    e.handle.promise().wait = {};
    e.handle.resume();
    if (e.handle.done()) return false;
    ArmWait(e, clock);
    return true;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, const Clock& clock) {
    // From here the scheduler owns the frame; the Routine's destructor no longer destroys it.
    Routine::Handle h = routine.release();
    if (!h) return {};
    Entry e{nextId_++, owner.id(), h, false};
    // A routine that finishes in its first run is never listed, so its returned handle matches
    // nothing in Stop.
    if (!Advance(e, clock)) {
        h.destroy();
        return {e.id};
    }
    entries_.push_back(e);
    return {e.id};
}

void RoutineScheduler::Stop(RoutineHandle h) {
    for (auto& e : entries_)
        if (e.id == h.id) e.stopped = true;
    // During a pass, sweeping would shift the indices in use and could destroy the very routine
    // that is running, so the pass sweeps at its end.
    if (!resuming_) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == owner.id()) e.stopped = true;
    if (!resuming_) Sweep();
}

void RoutineScheduler::Sweep() {
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.stopped) return false;
        e.handle.destroy();
        return true;
    });
    entries_.erase(it, entries_.end());
}

void RoutineScheduler::ResumeDue(const Clock& clock) {
    resuming_ = true;
    const size_t n = entries_.size();  // routines started during this pass wait for the next
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped) continue;
        // A routine whose owner is gone is never resumed, since its body may use that owner.
        if (!Object::Resolve(entries_[i].owner)) {
            entries_[i].stopped = true;
            continue;
        }
        const RoutineWait& w = entries_[i].handle.promise().wait;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::ScaledTime: due = clock.scaledUs >= w.until; break;
            case RoutineWait::Kind::RealTime: due = clock.unscaledUs >= w.until; break;
            case RoutineWait::Kind::Frame: due = clock.frame >= w.until; break;
            case RoutineWait::Kind::None: due = true; break;
            case RoutineWait::Kind::FixedUpdate: break;
        }
        if (!due) continue;
        Entry copy = entries_[i];  // the vector may grow while the routine runs
        if (!Advance(copy, clock)) copy.stopped = true;
        // Stop marks the entry in the vector, not the copy, so the mark must be carried over
        // before the write-back.
        if (entries_[i].stopped) copy.stopped = true;  // stopped from inside itself
        entries_[i] = copy;
    }
    resuming_ = false;
    Sweep();
}

void RoutineScheduler::ResumeFixed(const Clock& clock) {
    resuming_ = true;
    // Fixing the count visits each entry once, so a routine that awaits another fixed update waits
    // for the next step.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped) continue;
        if (entries_[i].handle.promise().wait.kind != RoutineWait::Kind::FixedUpdate) continue;
        if (!Object::Resolve(entries_[i].owner)) {
            entries_[i].stopped = true;
            continue;
        }
        Entry copy = entries_[i];
        if (!Advance(copy, clock)) copy.stopped = true;
        if (entries_[i].stopped) copy.stopped = true;
        entries_[i] = copy;
    }
    resuming_ = false;
    Sweep();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e.handle.destroy();
    entries_.clear();
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.stopped) ++n;
    return n;
}

}  // namespace st
