#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Transform.h"
#include "platform/data/FieldOps.h"

namespace st {

// What a spline follower applies to its object: which axes of the curve's pose it takes over
// (the others stay with the object or its physics), and the offsets from the curve.
struct SplineMotion {
    bool applyPositionX = true, applyPositionY = true, applyPositionZ = true;
    bool applyRotationX = true, applyRotationY = true, applyRotationZ = true;
    bool hasOffset = false;          // `offset` is applied
    bool hasRotationOffset = false;  // `rotationOffset` is applied
    Vec2 offset{0};                  // x across the curve (+ to the right), y up, world units
    Vec3 rotationOffset{0};          // Euler degrees on top of the curve's direction

    Vec2 appliedOffset() const { return hasOffset ? offset : Vec2(0); }
    Vec3 appliedRotationOffset() const { return hasRotationOffset ? rotationOffset : Vec3(0); }
};

// Written in scene files as an object of the members above; members left out keep their defaults.
template <>
struct FieldCodec<SplineMotion> {
    static void Read(SplineMotion& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const SplineMotion& m);
};
ST_FIELD_OPS(SplineMotion);

}  // namespace st
