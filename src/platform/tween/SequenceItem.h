#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/TweenTypes.h"

namespace st {

// One entry of a sequence's timeline: a nested tween or a callback, at a time in microseconds.
struct SequenceItem {
    int64_t startUs = 0;
    int64_t spanUs = 0;   // delay plus every loop of the nested tween; 0 for callbacks
    TweenId child{};      // a nested tween, or none for a callback
    std::function<void()> callback;
    bool fired = false;   // callbacks: already run in this pass over the timeline
};

}  // namespace st
