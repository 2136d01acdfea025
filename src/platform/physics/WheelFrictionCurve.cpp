/*
 * Evaluates the tyre grip curve and converts it to and from JSON. Evaluate joins a parabola up to
 * the peak with a smooth fall to the asymptote, and leaves stiffness for the caller to multiply
 * in. Read accepts a partial object but rejects unknown keys and negative numbers.
 */
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/data/FieldCodec.h"

#include <cmath>

namespace st {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (s >= asymptoteSlip && asymptoteSlip > extremumSlip) return asymptoteValue;
    if (s < extremumSlip) {
        // No division by zero here, since s is at least 0 and below extremumSlip. With the
        // defaults, slip 0.2 gives t = 0.5 and grip 0.75.
        const float t = s / extremumSlip;
        return extremumValue * t * (2 - t);  // rises steeply, flattens into the peak
    }
    // With no room between the two slips the fall becomes a step, which also keeps the division
    // below from a zero or negative width.
    if (asymptoteSlip <= extremumSlip) return s <= extremumSlip ? extremumValue : asymptoteValue;
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    // With the defaults, slip 0.6 is halfway down and gives 0.75.
    return extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
}

void FieldCodec<WheelFrictionCurve>::Read(WheelFrictionCurve& m, const nlohmann::json& v, LoadContext&) {
    if (!v.is_object())
        throw FieldError("expected {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness}, got " +
                         codec::Describe(v));
    // Works on a copy, so an exception leaves m untouched and missing keys keep their values.
    WheelFrictionCurve c = m;
    for (auto& [k, x] : v.items()) {
        float* slot = k == "extremumSlip"     ? &c.extremumSlip
                      : k == "extremumValue"  ? &c.extremumValue
                      : k == "asymptoteSlip"  ? &c.asymptoteSlip
                      : k == "asymptoteValue" ? &c.asymptoteValue
                      : k == "stiffness"      ? &c.stiffness
                                              : nullptr;
        if (!slot)
            throw FieldError("unknown key \"" + k +
                             "\" (expected extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness)");
        try {
            *slot = codec::ReadFloat(x);
        } catch (const FieldError& e) {
            throw FieldError(k + ": " + e.what());
        }
        if (*slot < 0) throw FieldError(k + ": must not be negative, got " + codec::Describe(x));
    }
    m = c;
}

nlohmann::json FieldCodec<WheelFrictionCurve>::Write(const WheelFrictionCurve& m) {
    return {{"extremumSlip", m.extremumSlip},
            {"extremumValue", m.extremumValue},
            {"asymptoteSlip", m.asymptoteSlip},
            {"asymptoteValue", m.asymptoteValue},
            {"stiffness", m.stiffness}};
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(WheelFrictionCurve)
}  // namespace st
