#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace st {

// The primitive meshes, sized as content authors expect from other engines: a unit box and
// wedge, a sphere of diameter 1, a cylinder and a capsule of diameter 1 and height 2, a
// 10 x 10 ground plane facing up and a unit quad facing -z.
class MeshFactory {
public:
    static std::shared_ptr<Mesh> Box();
    // The ramp: full bottom, vertical back at +z, a slope rising from the front edge (z -0.5,
    // y -0.5) to the top of the back (z +0.5, y +0.5).
    static std::shared_ptr<Mesh> Wedge();
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Quad();
    // The top of the unit box (y +0.5) cut into cells x cells, facing up: a surface whose
    // vertices the water's waves can move.
    static std::shared_ptr<Mesh> WaterGrid(int cells = 32);
    // A flame's teardrop: a rounded base of diameter 1 around the origin, tapering to a point
    // at y = 1 (scale it long; turn +y the way the flame blows).
    static std::shared_ptr<Mesh> Flame(int segments = 16);
};

}  // namespace st
