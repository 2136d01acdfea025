#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace st {

// The cars' low-poly bodies, built from a side profile (stations along the car, each a
// cross-section) and a glasshouse, one set per body style. Every mesh spans x -0.5..0.5,
// y 0..1 (underside to roof) and z -0.5..0.5 (tail to nose), so a scene scales it to a car's
// width, height and length. A style registers six meshes in the mesh library:
// "CarPaint/<style>", "CarTrim/<style>" (bumpers, wings, cages), "CarGlass/<style>",
// "CarHeadlights/<style>", "CarTaillights/<style>" and "CarBrakeLights/<style>" (just behind
// the tail lights, shown while braking). "CarRim" is a spoked rim sized like the cylinder.
class CarBodyMeshes {
public:
    static const std::vector<std::string>& Styles();
    static const std::vector<std::string>& MeshKinds();  // "CarPaint", "CarTrim", ...
    // The six meshes of one style, in the order above; empty for an unknown style.
    static std::vector<MeshPtr> Build(std::string_view style);
    static MeshPtr Rim(int spokes = 5, int segments = 20);
};

}  // namespace st
