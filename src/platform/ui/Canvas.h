#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace st {

class GameObject;

// The root of a UI tree, drawn over the screen. Its elements are laid out in reference pixels
// (1920x1080 by default) and scaled to the screen: the scale factor blends the width and
// height ratios by `matchWidthOrHeight` (0 follows the width, 1 the height), in log space,
// so a 1280x720 window gives 2/3 whatever the match. Canvases with a higher sortOrder draw
// on top. A Canvas nested under another is laid out like any element and sorts its subtree
// by its own sortOrder.
//
// Scene fields: referenceResolution [w, h], sortOrder, matchWidthOrHeight (0..1).
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1920, 1080};
    int sortOrder = 0;
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel, from Screen::width()/height().
    float scaleFactor() const;
    // The canvas's extent in reference pixels (the screen size divided by the scale factor).
    glm::vec2 size() const;
    // The outermost Canvas at or above `go` (the one whose space its rects are in), or null.
    static const Canvas* RootOf(const GameObject& go);

    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
