/*
 * Exposes the gauge's settings to scene files and keeps its value within 0..1.
 */
#include "platform/ui/DialGauge.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(DialGauge) {
    // Brings in the colour and raycast fields that Graphic registers.
    t.Base<Graphic>();
    t.Property("value", &DialGauge::value, &DialGauge::SetValue);
    t.Field("startAngle", &DialGauge::startAngle);
    t.Field("sweep", &DialGauge::sweep);
    t.Field("ticks", &DialGauge::ticks);
    t.Field("faceColor", &DialGauge::faceColor);
    t.Field("trackColor", &DialGauge::trackColor);
    t.Field("highColor", &DialGauge::highColor);
    t.Field("needleColor", &DialGauge::needleColor);
}

// Infinity, like NaN, gives 0 rather than a full dial.
void DialGauge::SetValue(float v) { value_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace st
