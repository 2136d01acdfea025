/*
 * Works out how many screen pixels one reference pixel covers and, from that, the canvas size in
 * reference pixels. Both are computed from the current screen size at each call, so a resize
 * leaves nothing stale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Screen.h"

namespace st {

ST_COMPONENT(Canvas) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("sortOrder", &Canvas::sortOrder);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    // At least 1, so the logarithm and the divisions stay finite when the screen reports a size of
    // zero.
    const float sw = static_cast<float>(std::max(1, Screen::width()));
    const float sh = static_cast<float>(std::max(1, Screen::height()));
    // A broken reference size falls back to the screen itself (scale 1).
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : sw;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : sh;
    const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
    // A 1920x540 screen against 1920x1080 gives logs 0 and -1; match 0.5 then yields 2^-0.5, about
    // 0.71.
    const float logW = std::log2(sw / rw), logH = std::log2(sh / rh);
    return std::exp2(logW * (1 - match) + logH * match);
}

glm::vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(std::max(1, Screen::width())) / s, static_cast<float>(std::max(1, Screen::height())) / s};
}

const Canvas* Canvas::RootOf(const GameObject& go) {
    const Canvas* root = nullptr;
    // Climbs to the top without stopping, so the last canvas found is the outermost.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace st
