#pragma once
#include <vector>

#include "platform/input/Touch.h"

namespace st {

// The fingers on the screen this frame. A finger reports Began on the frame it lands, Moved
// or Stationary while down, and Ended (or Canceled) on one last frame before it leaves the
// list. A tap that lands and lifts within one frame still shows Began, then Ended next frame.
class TouchList {
public:
    static constexpr int kMaxTouches = 16;
    TouchList() { touches_.reserve(kMaxTouches); }

    void Down(int fingerId, Vec2 position);
    void Move(int fingerId, Vec2 position);
    void Up(int fingerId, Vec2 position, bool canceled = false);
    void CancelAll();
    // Ended touches leave, the others settle to Stationary with no delta.
    void EndFrame();

    int count() const { return static_cast<int>(touches_.size()); }
    const Touch& Get(int i) const { return touches_[static_cast<size_t>(i)].touch; }
    const Touch* Find(int fingerId) const;

private:
    struct Entry {
        Touch touch;
        Vec2 frameStart{0};
        bool endPending = false;
        bool cancelPending = false;
    };
    Entry* Lookup(int fingerId);
    std::vector<Entry> touches_;
};

}  // namespace st
