#pragma once
#include <nlohmann/json_fwd.hpp>
#include "platform/data/FieldOps.h"

namespace st {

// Tyre grip against slip: rises to the extremum, then falls to the asymptote as the tyre slides.
// Values are multiples of the wheel's load; `stiffness` scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    bool operator==(const WheelFrictionCurve&) const = default;

    // Grip coefficient at a slip (sign ignored).
    float Evaluate(float slip) const;
};

// Scene files write it as {"extremumSlip": 0.4, "extremumValue": 1, "asymptoteSlip": 0.8,
// "asymptoteValue": 0.5, "stiffness": 1}; keys left out keep their values.
template <>
struct FieldCodec<WheelFrictionCurve> {
    static void Read(WheelFrictionCurve& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const WheelFrictionCurve& m);
};
ST_FIELD_OPS(WheelFrictionCurve);

}  // namespace st
