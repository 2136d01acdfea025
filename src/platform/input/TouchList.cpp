/*
 * Tracks each finger from landing to lift and gives it one phase per frame. Down, Move and Up
 * change an entry during the frame; EndFrame then removes finished touches, turns a pending end
 * into its final phase and settles the rest. Deltas are measured from frameStart, which EndFrame
 * resets.
 */
#include "platform/input/TouchList.h"

namespace st {

TouchList::Entry* TouchList::Lookup(int fingerId) {
    for (Entry& e : touches_)
        if (e.touch.fingerId == fingerId) return &e;
    return nullptr;
}

const Touch* TouchList::Find(int fingerId) const {
    for (const Entry& e : touches_)
        if (e.touch.fingerId == fingerId) return &e.touch;
    return nullptr;
}

void TouchList::Down(int fingerId, Vec2 position) {
    if (Entry* e = Lookup(fingerId)) {
        const TouchPhase p = e->touch.phase;
        if (p != TouchPhase::Ended && p != TouchPhase::Canceled && !e->endPending) {
            Move(fingerId, position);  // a second "down" without an "up" is just a move
            return;
        }
        // Lifted and down again within one frame: it reads as a fresh touch.
        *e = Entry{};
        e->touch.fingerId = fingerId;
    } else {
        // A finger beyond the limit gets no entry, so its later moves and lift are ignored too.
        if (static_cast<int>(touches_.size()) >= kMaxTouches) return;
        touches_.push_back(Entry{});
        touches_.back().touch.fingerId = fingerId;
    }
    Entry& e = *Lookup(fingerId);
    e.touch.position = position;
    e.touch.deltaPosition = Vec2(0);
    e.touch.phase = TouchPhase::Began;
    e.frameStart = position;
}

void TouchList::Move(int fingerId, Vec2 position) {
    Entry* e = Lookup(fingerId);
    if (!e || e->touch.phase == TouchPhase::Ended || e->touch.phase == TouchPhase::Canceled || e->endPending) return;
    e->touch.position = position;
    // Measured from the frame's start, not the last move: from x 100, moves to 104 and then 110
    // leave a delta of 10.
    e->touch.deltaPosition = position - e->frameStart;
    // A finger that slides in its landing frame stays Began, so readers don't miss the landing.
    if (e->touch.phase != TouchPhase::Began && e->touch.deltaPosition != Vec2(0)) e->touch.phase = TouchPhase::Moved;
}

void TouchList::Up(int fingerId, Vec2 position, bool canceled) {
    Entry* e = Lookup(fingerId);
    if (!e || e->touch.phase == TouchPhase::Ended || e->touch.phase == TouchPhase::Canceled || e->endPending) return;
    e->touch.position = position;
    e->touch.deltaPosition = position - e->frameStart;
    if (e->touch.phase == TouchPhase::Began) {
        // Keep this frame's Began so nobody misses the tap; it ends next frame.
        e->endPending = true;
        e->cancelPending = canceled;
        return;
    }
    e->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void TouchList::CancelAll() {
    for (Entry& e : touches_) Up(e.touch.fingerId, e.touch.position, true);
}

void TouchList::EndFrame() {
    size_t w = 0;
    // Packs the kept entries toward the front in order; w never passes r, so no unread entry is
    // overwritten.
    for (size_t r = 0; r < touches_.size(); ++r) {
        Entry e = touches_[r];
        if (e.touch.phase == TouchPhase::Ended || e.touch.phase == TouchPhase::Canceled) continue;
        e.touch.deltaPosition = Vec2(0);
        e.frameStart = e.touch.position;
        if (e.endPending) {
            // This phase is shown for the whole next frame, and the EndFrame after that drops the
            // entry.
            e.touch.phase = e.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            e.endPending = false;
        } else {
            e.touch.phase = TouchPhase::Stationary;
        }
        touches_[w++] = e;
    }
    touches_.resize(w);
}

}  // namespace st
