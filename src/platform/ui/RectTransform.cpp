/*
 * Turns anchors, pivots and scales into canvas-space rects. Each query walks up the parents to the
 * outermost canvas, then applies Layout one object at a time back down, each rect becoming the
 * parent of the next. Nothing is cached, so a changed field shows in the next query, at the cost
 * of a fresh walk.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace st {

ST_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

UiRect RectTransform::Layout(const RectTransform* rt, const glm::vec2& localScale, const UiRect& parent,
                             glm::vec2& scale) {
    if (!rt) {
        // Pass-through objects still scale what is below them about the parent's centre.
        const glm::vec2 c = parent.center(), half = parent.size() * 0.5f * localScale;
        // The caller's scale is updated in place, so the next object down sees the product of the
        // scales above it and its own.
        scale *= localScale;
        return {c - half, c + half};
    }
    const glm::vec2 psize = parent.size();
    const glm::vec2 aMin = parent.min + rt->anchorMin * psize;
    const glm::vec2 aMax = parent.min + rt->anchorMax * psize;
    // Anchor distances are already in canvas units; own units scale with the parents.
    const glm::vec2 size = (aMax - aMin) + rt->sizeDelta * scale;
    // In a parent spanning 0..200, anchors and pivot of 0.5 with sizeDelta 100 put the pivot at
    // 100 and the rect at 50..150; a local scale of 2 widens it to 0..200 about the same pivot.
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition * scale;
    const glm::vec2 scaled = size * localScale;
    scale *= localScale;
    return {pivotAt - rt->pivot * scaled, pivotAt + (glm::vec2(1) - rt->pivot) * scaled};
}

namespace {
// Lays out the chain from the outermost canvas down to `go`; returns the rect and the scale.
UiRect resolve(const GameObject& go, const Canvas** rootOut, glm::vec2* scaleOut) {
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    size_t rootAt = 0;
    // The walk goes on past the first Canvas, so with nested canvases the last one found, the
    // outermost, wins.
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            root = c;
            rootAt = chain.size() - 1;
        }
    }
    if (rootOut) *rootOut = root;
    glm::vec2 scale(1);
    if (!root) {
        if (scaleOut) *scaleOut = scale;
        return {};
    }
    UiRect r{{0, 0}, root->size()};
    // Starts just below the canvas, whose own RectTransform is therefore not applied; asked about
    // the canvas itself, the loop does not run and the full canvas rect comes back.
    for (size_t i = rootAt; i-- > 0;) {
        const GameObject* g = chain[i];
        r = RectTransform::Layout(g->GetComponent<RectTransform>(), glm::vec2(g->transform().localScale()), r, scale);
    }
    if (scaleOut) *scaleOut = scale;
    return r;
}
}  // namespace

UiRect RectTransform::CanvasRectOf(const GameObject& go, const Canvas** rootCanvas) {
    return resolve(go, rootCanvas, nullptr);
}

UiRect RectTransform::CanvasRect() const { return resolve(gameObject(), nullptr, nullptr); }

UiRect RectTransform::ScreenRect() const {
    const Canvas* root = nullptr;
    const UiRect r = resolve(gameObject(), &root, nullptr);
    return root ? r.Scaled(root->scaleFactor()) : r;
}

glm::vec2 RectTransform::rectSize() const {
    glm::vec2 scale(1);
    const UiRect r = resolve(gameObject(), nullptr, &scale);
    // An axis scaled to 0 reports size 0 instead of dividing by zero.
    return {scale.x != 0 ? r.size().x / scale.x : 0.0f, scale.y != 0 ? r.size().y / scale.y : 0.0f};
}

}  // namespace st
