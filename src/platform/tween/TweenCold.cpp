#include "platform/tween/TweenCold.h"

namespace st {

void TweenCold::Reset() {
    extra = Vec4(0);
    points.clear();  // clear() keeps the capacity for the next tween in this slot
    path.Clear();
    pathType = PathType::Linear;
    pathResolution = 10;
    get = nullptr;
    set = nullptr;
    onStart = onUpdate = onStepComplete = onComplete = nullptr;
    onWaypointChange = nullptr;
    items.clear();
    lastInsertUs = cursorUs = 0;
    parent = TweenId{};
}

}  // namespace st
