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

    // The lower body's cross-section at `z` (-0.5 tail .. 0.5 nose, clamped), in the meshes'
    // unit space: underside, shoulder height, half width of the flank and of the shoulder.
    struct Section {
        float y0 = 0, y1 = 0.5f, flank = 0.5f, shoulder = 0.43f;
    };
    // False for an unknown style.
    static bool SectionAt(std::string_view style, float z, Section& out);
    // The height of the body's top at (x, z) in unit space: the shoulder, or the glasshouse
    // (screens, windows, roof) where that stands over it. -1 for an unknown style.
    static float TopAt(std::string_view style, float x, float z);
};

}  // namespace st
