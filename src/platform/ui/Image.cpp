/*
 * Registers the image's scene fields and works out how much of its rect shows. The fill amount is
 * kept within 0..1 on entry, so the rect arithmetic can use it unchecked.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace st {

ST_COMPONENT(Image) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::imageType);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    t.Field("cornerRadius", &Image::cornerRadius);
    t.Field("gradient", &Image::gradient);
    t.Field("shadow", &Image::shadow);
    t.Field("shadowColor", &Image::shadowColor);
    t.Field("borderWidth", &Image::borderWidth);
    t.Field("borderColor", &Image::borderColor);
}

// The finite test comes first because std::clamp would let NaN through; infinity also becomes 0,
// not 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

int Image::effectiveFillOrigin() const {
    // An origin of 3 counts as 1 on a Horizontal or Vertical fill.
    const int last = fillMethod == FillMethod::Radial360 ? 3 : 1;
    return std::clamp(fillOrigin, 0, last);
}

UiRect Image::VisibleCanvasRect() const {
    UiRect r = RectTransform::CanvasRectOf(gameObject());
    if (imageType != ImageType::Filled || fillMethod == FillMethod::Radial360) return r;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // With x from 0 to 200 and a fill of 0.25, origin 0 shows 0..50 and origin 1 shows 150..200.
    const float extent = (r.max[axis] - r.min[axis]) * fillAmount_;
    if (effectiveFillOrigin() == 0)
        r.max[axis] = r.min[axis] + extent;
    else
        r.min[axis] = r.max[axis] - extent;
    return r;
}

}  // namespace st
