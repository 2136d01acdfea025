/*
 * Combines the settings of the enabled groups at an object and above it by walking up its parents
 * at each call, so a change to a group or to the hierarchy counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(CanvasGroup) {
    t.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// Clamping alone would let NaN through and spoil each product it enters.
void CanvasGroup::SetAlpha(float a) { alpha_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f; }

float CanvasGroup::GroupAlpha(const GameObject& go) {
    float a = 1;
    // Groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha_;
    return a;
}

bool CanvasGroup::GroupsInteractable(const GameObject& go) {
    // One refusing group settles it; a group nearer the object cannot allow it again.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

}  // namespace st
