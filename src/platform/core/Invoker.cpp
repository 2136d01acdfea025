/*
 * Runs delayed and repeating method calls from a heap of slot numbers that point into a pool of
 * entries. Schedule fills a slot and pushes it, Cancel marks entries in place, and RunDue pops
 * what is due, frees the slot and makes the call. Targets are kept as ids and resolved just before
 * the call, so a destroyed component is simply skipped.
 */
#include "platform/core/Invoker.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace st {

// The standard heap keeps its largest element in front, so "later" as the ordering brings the
// earliest there; with equal due times, seq 3 comes before seq 5.
bool Invoker::Later::operator()(uint32_t a, uint32_t b) const {
    const Entry& x = (*entries)[a];
    const Entry& y = (*entries)[b];
    if (x.due != y.due) return x.due > y.due;
    return x.seq > y.seq;
}

uint32_t Invoker::Alloc(const Entry& e) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
        entries_[slot] = e;
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back(e);
    }
    return slot;
}

void Invoker::PushHeap(uint32_t slot) {
    heap_.push_back(slot);
    std::push_heap(heap_.begin(), heap_.end(), Later{&entries_});
}

uint32_t Invoker::PopHeap() {
    std::pop_heap(heap_.begin(), heap_.end(), Later{&entries_});
    uint32_t slot = heap_.back();
    heap_.pop_back();
    return slot;
}

void Invoker::Schedule(Component& c, const MethodInfo* method, int64_t dueUs, int64_t repeatUs) {
    PushHeap(Alloc(Entry{dueUs, nextSeq_++, c.id(), method, repeatUs, false}));
    ++live_;
}

void Invoker::Cancel(const Component& c, std::string_view name) {
    // Goes through the heap rather than entries_, whose freed slots still hold old data. A
    // cancelled entry stays in the heap until it is popped, but leaves the live count at once.
    for (uint32_t slot : heap_) {
        Entry& e = entries_[slot];
        if (!e.cancelled && e.target == c.id() && e.method->name == name) {
            e.cancelled = true;
            --live_;
        }
    }
}

void Invoker::CancelAll(const Component& c) {
    for (uint32_t slot : heap_) {
        Entry& e = entries_[slot];
        if (!e.cancelled && e.target == c.id()) {
            e.cancelled = true;
            --live_;
        }
    }
}

bool Invoker::IsPending(const Component& c, std::string_view name) const {
    for (uint32_t slot : heap_) {
        const Entry& e = entries_[slot];
        if (!e.cancelled && e.target == c.id() && e.method->name == name) return true;
    }
    return false;
}

bool Invoker::IsPending(const Component& c) const {
    for (uint32_t slot : heap_) {
        const Entry& e = entries_[slot];
        if (!e.cancelled && e.target == c.id()) return true;
    }
    return false;
}

void Invoker::RunDue(int64_t nowUs) {
    const uint64_t seqLimit = nextSeq_;  // calls scheduled by this pass wait for the next one
    while (!heap_.empty()) {
        const Entry& top = entries_[heap_.front()];
        if (top.due > nowUs || top.seq >= seqLimit) {
            if (top.due > nowUs) break;
            // A fresh call due now: leave it (and everything after it in order) for next frame.
            break;
        }
        uint32_t slot = PopHeap();
        // Copied because the slot is reused and the call may schedule more, which can reallocate
        // entries_.
        Entry e = entries_[slot];
        free_.push_back(slot);
        if (e.cancelled) continue;
        --live_;
        auto* target = static_cast<Component*>(Object::Resolve(e.target));
        if (!target) continue;  // destroyed since it was scheduled
        if (e.repeat > 0) {
            // Queued before the call so the method can cancel its own repetition. It keeps its old
            // seq, so a late pass catches up: due 100, repeat 10 and now 125 runs it for 100, 110
            // and 120, leaving 130 pending.
            PushHeap(Alloc(Entry{e.due + e.repeat, e.seq, e.target, e.method, e.repeat, false}));
            ++live_;
        }
        e.method->call(*target, Value{});
    }
}

// nextSeq_ is not reset, so calls scheduled after a Clear made during RunDue still wait for the
// next pass.
void Invoker::Clear() {
    entries_.clear();
    free_.clear();
    heap_.clear();
    live_ = 0;
}

}  // namespace st
