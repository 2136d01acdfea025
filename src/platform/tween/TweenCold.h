#pragma once
#include <functional>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/tween/SequenceItem.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenTypes.h"

namespace st {

// The parts of a tween the advance rarely touches, stored beside the hot core.
struct TweenCold {
    Vec4 extra{0};  // kind-specific (rotation target angles, look-at point)

    // Paths and shakes.
    std::vector<Vec3> points;  // waypoints as given (paths) or offsets (shakes)
    TweenPath path;
    PathType pathType = PathType::Linear;
    int pathResolution = 10;

    // Tweens of any value through accessors.
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    std::function<void(int)> onWaypointChange;

    // Sequences.
    std::vector<SequenceItem> items;  // kept in order of start time
    int64_t lastInsertUs = 0;         // where Join puts the next tween
    int64_t cursorUs = 0;             // the timeline time the children were last moved to
    TweenId parent{};

    void Reset();
};

}  // namespace st
