/*
 * Registers the fields that graphics share and works out the alpha they are drawn with.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace st {

ST_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

// Pure virtual, yet it needs a body because derived destructors call it.
Graphic::~Graphic() = default;

void Graphic::SetAlpha(float a) { color.a = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f; }

float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::GroupAlpha(gameObject()); }

}  // namespace st
