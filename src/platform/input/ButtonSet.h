#pragma once
#include <bitset>
#include <cstddef>

namespace st {

// Held buttons plus the presses and releases since the last frame ended. Edges are cleared at
// the end of each frame, so a press that comes in before or during the input phase is seen by
// that whole frame.
template <size_t N>
class ButtonSet {
public:
    void Press(size_t i) {
        if (i >= N || held_[i]) return;
        held_[i] = true;
        down_[i] = true;
    }
    void Release(size_t i) {
        if (i >= N || !held_[i]) return;
        held_[i] = false;
        up_[i] = true;
    }
    void ReleaseAll() {
        up_ |= held_;
        held_.reset();
    }
    void EndFrame() {
        down_.reset();
        up_.reset();
    }
    bool held(size_t i) const { return i < N && held_[i]; }
    bool down(size_t i) const { return i < N && down_[i]; }
    bool up(size_t i) const { return i < N && up_[i]; }
    bool any() const { return held_.any(); }
    bool anyDown() const { return down_.any(); }

private:
    std::bitset<N> held_, down_, up_;
};

}  // namespace st
