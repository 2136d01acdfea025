#pragma once
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace st {

// An engine's torque against its speed: points (rpm, factor of the peak torque), rpm rising.
// Between points the factor is interpolated linearly; beyond the ends it stays flat.
class TorqueCurve {
public:
    static float Evaluate(const std::vector<Vec2>& points, float rpm);
    // Puts a curve from a scene file in order: points sorted by rpm, factors clamped to 0..4,
    // non-finite points dropped, an empty curve made flat. One message names what was wrong.
    static void Sanitise(std::vector<Vec2>& points, const std::string& where);
};

}  // namespace st
