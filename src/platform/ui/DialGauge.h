#pragma once
#include "platform/ui/Graphic.h"

namespace st {

// A round gauge (the speedometer): a dark face, a track arc with tick marks, the arc lit up to
// `value` in the graphic's colour (turning to `highColor` over the last quarter) and a needle.
// The arc starts at `startAngle` degrees (0 right, 90 up) and sweeps `sweep` degrees clockwise.
//
// Scene fields: color, raycastTarget, value (0..1, clamped), startAngle, sweep, ticks (marks
// along the arc, 0..64), faceColor, trackColor, highColor, needleColor.
class DialGauge final : public Graphic {
public:
    float startAngle = 225;
    float sweep = 270;
    int ticks = 13;
    Color faceColor{0.04f, 0.05f, 0.1f, 0.8f};
    Color trackColor{1, 1, 1, 0.18f};
    Color highColor{1, 0.35f, 0.15f, 1};
    Color needleColor{1, 1, 1, 1};

    float value() const { return value_; }
    void SetValue(float v);  // clamped to 0..1 (NaN reads as 0)

private:
    float value_ = 0;
};

}  // namespace st
