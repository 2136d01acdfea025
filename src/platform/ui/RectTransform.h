#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace st {

class Canvas;
class GameObject;

// The 2D layout of a UI element, a component next to the object's Transform: the Transform
// keeps the 3D pose (its local scale also scales the element about its pivot, so scale tweens
// work on UI), while position and size come from here. The element's rect is laid out in its
// parent's rect: the anchors pick a region of the parent (min = max: a point), sizeDelta is the
// size beyond that region, and anchoredPosition is where the pivot sits from the anchors'
// reference point. Rotation is not applied to UI rects.
//
// An object between the Canvas and an element that has no RectTransform passes its parent's
// rect through unchanged (a plain grouping object fills its parent).
//
// Scene fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition (all [x, y]).
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 anchoredPosition{0, 0};

    // The rect in the canvas's reference pixels (the canvas spans (0,0) to its size).
    UiRect CanvasRect() const;
    // The rect in screen pixels.
    UiRect ScreenRect() const;
    // The size of the rect in its own (unscaled) units.
    glm::vec2 rectSize() const;

    // One step of the layout: the rect of an element (given its RectTransform, or null for
    // a pass-through object) inside its parent's canvas-space rect, where `scale` is the
    // parent's accumulated scale and comes back as the element's.
    static UiRect Layout(const RectTransform* rt, const glm::vec2& localScale, const UiRect& parent,
                         glm::vec2& scale);
    // The canvas-space rect of any object under a Canvas, and that canvas (null: none).
    static UiRect CanvasRectOf(const GameObject& go, const Canvas** rootCanvas = nullptr);

    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
