/*
 * Decides whether boxes and spheres intersect, working only from their Bullet shapes and world
 * transforms. Overlap reads the two shape types and picks an axis test for two boxes, a
 * nearest-point test for a box and a sphere, or a centre distance check for two spheres. Nothing
 * is kept between calls.
 */
#include "platform/physics/SensorOverlap.h"

#include <algorithm>
#include <cmath>

namespace st {
namespace {

// Separating axis test in a's frame: three face normals of each box, then the nine cross products
// of their edges. A gap along one axis is enough to return false.
bool boxBox(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb) {
    const btMatrix3x3 raT = ta.getBasis().transpose();
    const btMatrix3x3 R = raT * tb.getBasis();
    const btVector3 T = raT * (tb.getOrigin() - ta.getOrigin());
    float absR[3][3];
    // The small term is needed for parallel edges: their cross product is zero, so without it the
    // edge loop would compare 0 >= 0 and report aligned boxes as apart.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(T[i]) >= ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float c = T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j];
        if (std::fabs(c) >= ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float c = T[i2] * R[i1][j] - T[i1] * R[i2][j];
            const float r = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j] + hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::fabs(c) >= r) return false;
        }
    }
    return true;
}

bool sphereBox(const btVector3& centre, float r, const btVector3& h, const btTransform& tb) {
    const btVector3 p = tb.invXform(centre);
    // Nearest point of the box; a centre inside the box clamps to itself, giving distance 0.
    const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                      std::clamp(p.z(), -h.z(), h.z()));
    return (p - q).length2() < r * r;
}

}  // namespace

bool SensorOverlap::Overlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                            const btTransform& tb) {
    const bool boxA = a.getShapeType() == BOX_SHAPE_PROXYTYPE, boxB = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && boxB)
        return boxBox(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), ta,
                      static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), tb);
    // Anything that is not a box is cast to a sphere unchecked, hence the Handles() precondition.
    if (!boxA && !boxB) {
        const float r =
            static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() < r * r;
    }
    if (boxA)
        return sphereBox(tb.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(),
                         static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), ta);
    return sphereBox(ta.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(),
                     static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), tb);
}

}  // namespace st
