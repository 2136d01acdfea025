/*
 * Answers ray casts, box sweeps and sphere overlaps against the Bullet world. Each entry point at
 * the end of the file sends a walker through the broadphase; the walker drops proxies by group,
 * splits an object into its colliders, applies the mask and filter to each, and tests the shape.
 * Common shapes are solved in closed form and the others go to Bullet. Ray and sweep walkers write
 * to one shared hit and replace it only with a nearer one, so its fraction shrinks as the walk
 * goes on.
 */
#include "platform/physics/QueryEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace st {
namespace {
// Start value for entry and exit times. The smallest divisors let through below are 1e-12 and
// 1e-9, so times over the usual lengths stay far under it.
constexpr float kBig = 1e30f;

bool accepts(const QueryMask& m, const ColliderState& c) {
    // The & 31 keeps the shift inside the 32 mask bits.
    if (!((m.layerMask >> (c.layer() & 31)) & 1)) return false;
    if (c.role == ColliderState::Role::Wheel) return false;
    if (!m.triggers && c.collider->isTrigger()) return false;
    // Colliders without a body have a null owner, so an unset skipBody must not be compared with
    // it.
    if (m.skipBody && c.owner == m.skipBody) return false;
    return true;
}

// Calls fn(state, shape, worldTransform) for every collider of an engine object the mask lets
// through: the object's own, or each child of a body's compound.
template <class Fn>
void forEachCollider(const btCollisionObject* obj, const QueryMask& m, const CollisionFilter* filter, Fn&& fn) {
    if (ColliderState* c = BulletWorld::ColliderOf(obj, -1)) {
        // The filter matters only when the query asks on behalf of a collider; without an asker
        // the pointer isn't touched.
        if (accepts(m, *c) && (!m.asker || filter->Allows(*m.asker, *c)))
            fn(*c, *obj->getCollisionShape(), obj->getWorldTransform());
        return;
    }
    const BodyState* b = BulletWorld::BodyOf(obj);
    // Leaves before the loop when the whole body is to be skipped.
    if (!b || b == m.skipBody) return;
    const auto* comp = static_cast<const btCompoundShape*>(obj->getCollisionShape());
    const btTransform& frame = obj->getWorldTransform();
    for (int i = 0; i < comp->getNumChildShapes() && static_cast<size_t>(i) < b->children.size(); ++i) {
        ColliderState& c = *b->children[static_cast<size_t>(i)];
        if (!accepts(m, c) || (m.asker && !filter->Allows(*m.asker, c))) continue;
        // Child transforms are relative to the body, so the body's frame is applied on top.
        fn(c, *comp->getChildShape(i), frame * comp->getChildTransform(i));
    }
}

// ---- rays ----

// Slab test in the box's frame. False when missed or when the ray starts inside.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
    // Each axis gives the span of t in which the ray is between two opposite faces. The ray is in
    // the box while all three spans overlap: from the latest entry to the earliest exit.
    float tEnter = -kBig, tExit = kBig;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: outside them the ray can't hit, and between them the axis sets
        // no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        // With o = -5, d = 10 and h = 1 on this axis, t0 is 0.4 and t1 is 0.6. The ray enters by
        // the low face, so the normal's sign is -1.
        float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
        float s = -1;
        // Moving toward the negative side meets the high face first, so the times swap and the
        // sign turns.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // d is the whole span, so t runs from 0 to 1. A negative entry means the start is inside or
    // the box lies behind; above 1, the ray ends too soon. A start exactly on the face it enters
    // still counts.
    if (axis < 0 || tEnter < 0 || tEnter > 1) return false;
    t = tEnter;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Solves |o + d * t| = r with the sphere's centre at the origin, using half the usual linear term.
// For o = (-5, 0, 0), d = (10, 0, 0) and r = 1: a = 100, b = -50, c = 24, disc = 100, so t = (50 -
// 10) / 100 = 0.4.
bool raySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    const float a = d.length2();
    const float b = o.dot(d);
    const float c = o.length2() - r * r;
    if (c <= 0) return false;  // starts inside
    const float disc = b * b - a * c;
    // No real root means the line misses; a positive b means the ray is heading away from the
    // centre.
    if (disc < 0 || b > 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = (o + d * t) / r;
    return true;
}

// Bullet's own cast for the shapes we do not solve here.
struct SingleRay final : btCollisionWorld::RayResultCallback {
    // Triangles are hit from their front side only.
    SingleRay() { m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() of a ray callback looks at this pointer, so it has to be stored.
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Shapes without triangles come with no shape info and report -1.
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// Finds the closest ray hit. The broadphase's ray test reads the inverse direction, the signs and
// the maximum length from the base class, so the constructor must fill them before the walk
// starts.
class RayWalk final : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, const QueryMask& m, const CollisionFilter& f, QueryHit& hit)
        : from_(from), to_(to), mask_(m), filter_(f), hit_(hit) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // dir is normalised, so this is the length of the ray.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & mask_.groups)) return true;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        forEachCollider(
            obj, mask_, &filter_,
            [&](ColliderState& c, const btCollisionShape& shape, const btTransform& tr) { Test(obj, c, shape, tr); });
        return true;
    }

private:
    void Test(btCollisionObject* obj, ColliderState& c, const btCollisionShape& shape, const btTransform& tr) {
        const int type = shape.getShapeType();
        float t = 0;
        btVector3 n;
        if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
            // Moving the ray into the shape's frame keeps t unchanged, so fractions from different
            // shapes can be compared directly.
            const btTransform inv = tr.inverse();
            const btVector3 o = inv * from_;
            // A direction is only rotated; the full inverse would also shift it.
            const btVector3 d = inv.getBasis() * (to_ - from_);
            const bool hit = type == BOX_SHAPE_PROXYTYPE
                                 ? rayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), t, n)
                                 : raySphere(o, d, static_cast<const btSphereShape&>(shape).getRadius(), t, n);
            // On a tie the hit found first stays.
            if (!hit || t >= hit_.fraction) return;
            hit_.collider = &c;
            hit_.fraction = t;
            hit_.normal = tr.getBasis() * n;
            hit_.triangle = -1;
            return;
        }
        SingleRay r;
        // Starting from the best fraction so far lets Bullet discard farther hits early.
        r.m_closestHitFraction = hit_.fraction;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(from_);
        b.setOrigin(to_);
        btCollisionWorld::rayTestSingle(a, b, obj, &shape, tr, r);
        if (!r.hasHit() || r.m_closestHitFraction >= hit_.fraction) return;
        hit_.collider = &c;
        hit_.fraction = r.m_closestHitFraction;
        hit_.normal = r.normal;
        // A body's child colliders report no triangle index.
        hit_.triangle = c.role == ColliderState::Role::Child ? -1 : r.triangle;
    }

    btVector3 from_, to_;
    // The mask, filter and hit are references, so a walker must not outlive the query that made
    // it.
    const QueryMask& mask_;
    const CollisionFilter& filter_;
    QueryHit& hit_;
};

// ---- box sweeps ----

// A box A (half extents ha, rotation ra, centre ca) moving by d against a fixed box B: the
// first time of contact over the 15 separating axes, worked in A's frame. False when they never
// meet within the move or already overlap at its start. Axes need no normalising: each axis
// gives its contact interval as a ratio.
bool sweepBoxBox(const btVector3& ha, const btMatrix3x3& ra, const btVector3& ca, const btVector3& d,
                 const btVector3& hb, const btMatrix3x3& rb, const btVector3& cb, float& tHit, btVector3& normal) {
    const btMatrix3x3 raT = ra.transpose();
    const btMatrix3x3 R = raT * rb;  // B's axes in A's frame, column j = axis j
    float absR[3][3];
    // The small addition absorbs rounding when edges are nearly parallel, so that a cross axis
    // close to zero can't show a gap that isn't there.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    // T leads from A's centre to B's and D is A's move, both in A's frame.
    const btVector3 T = raT * (cb - ca);
    const btVector3 D = raT * d;
    float tEnter = -kBig, tExit = kBig;
    int bestAxis = -1;
    float bestSign = 0;
    // One axis: c is B's centre and m the move along it, r the two boxes' combined reach.
    auto axis = [&](int id, float c, float m, float r) {
        // Without movement along this axis a gap stays for the whole move, while an overlap sets
        // no limit.
        if (std::fabs(m) < 1e-9f) return std::fabs(c) <= r;  // separated for the whole move?
        const float inv = 1.0f / m;
        // With c = 5, m = 10 and r = 2 the boxes overlap on this axis from t = 0.3 to t = 0.7.
        float t0 = (c - r) * inv, t1 = (c + r) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            bestAxis = id;
            bestSign = m > 0 ? -1.0f : 1.0f;  // faces the moving box
        }
        if (t1 < tExit) tExit = t1;
        // Fails once the spans of the axes seen so far have no time in common, or when the shared
        // span ended before the move began.
        return tEnter <= tExit && tExit >= 0;
    };
    // Ids 0 to 2 are A's face axes. A's reach is its own half extent; B's is the sum of its half
    // extents projected on the axis.
    for (int i = 0; i < 3; ++i)
        if (!axis(i, T[i], D[i], ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2])) return false;
    // Ids 3 to 5 are B's face axes, the columns of R, with T and D projected on them.
    for (int j = 0; j < 3; ++j) {
        const float c = T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j];
        const float m = D[0] * R[0][j] + D[1] * R[1][j] + D[2] * R[2][j];
        if (!axis(3 + j, c, m, ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j])) return false;
    }
    // Ids 6 to 14 are the cross products of one edge direction from each box, needed for contacts
    // of edge against edge.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // L = e_i x B_j in A's frame: components i1 = -R[i2][j], i2 = R[i1][j].
            const float l1 = -R[i2][j], l2 = R[i1][j];
            if (l1 * l1 + l2 * l2 < 1e-10f) continue;  // parallel edges: the face axes cover them
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is at right angles to edge i of A and edge j of B, so those two half
            // extents add nothing and four terms remain.
            const float r = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j] + hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (!axis(6 + 3 * i + j, T[i1] * l1 + T[i2] * l2, D[i1] * l1 + D[i2] * l2, r)) return false;
        }
    }
    // Zero or less covers an overlap or touch at the start, and also the case where no axis saw
    // movement and bestAxis is still -1. The decoding below relies on that.
    if (tEnter <= 0 || tEnter > 1) return false;
    btVector3 L(0, 0, 0);
    if (bestAxis < 3) {
        L[bestAxis] = 1;
    } else if (bestAxis < 6) {
        L = btVector3(R[0][bestAxis - 3], R[1][bestAxis - 3], R[2][bestAxis - 3]);
    } else {
        // Undoes 6 + 3 * i + j: id 10 gives 4, so i = 1 and j = 1.
        const int i = (bestAxis - 6) / 3, j = (bestAxis - 6) % 3;
        L[(i + 1) % 3] = -R[(i + 2) % 3][j];
        L[(i + 2) % 3] = R[(i + 1) % 3][j];
    }
    tHit = tEnter;
    // Turned from A's frame to the world's, and normalised because cross axes are shorter than 1
    // unless the edges are perpendicular.
    normal = (ra * (L * bestSign)).normalized();
    return true;
}

struct SingleSweep final : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        // Despite the field's name this is a point in world space, which is how Bullet's own
        // closest-hit callback uses it.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    int triangle = -1;
};

// The sweep's counterpart of RayWalk: each candidate is tested against the moving box, and the
// nearest contact replaces the shared hit. Unlike the ray walker it also stores the contact point,
// because the fraction alone gives only the caster's centre.
class SweepWalk final : public btBroadphaseRayCallback {
public:
    SweepWalk(const btBoxShape& box, const btTransform& from, const btVector3& to, const QueryMask& m,
              const CollisionFilter& f, QueryHit& hit)
        : box_(box), from_(from), to_(to), mask_(m), filter_(f), hit_(hit) {
        btVector3 dir = to - from.getOrigin();
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from.getOrigin());
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & mask_.groups)) return true;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        forEachCollider(
            obj, mask_, &filter_,
            [&](ColliderState& c, const btCollisionShape& shape, const btTransform& tr) { Test(obj, c, shape, tr); });
        return true;
    }

private:
    void Test(btCollisionObject* obj, ColliderState& c, const btCollisionShape& shape, const btTransform& tr) {
        const btVector3 d = to_ - from_.getOrigin();
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 hb = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            float t;
            btVector3 n;
            if (!sweepBoxBox(box_.getHalfExtentsWithMargin(), from_.getBasis(), from_.getOrigin(), d, hb, tr.getBasis(),
                             tr.getOrigin(), t, n) ||
                t >= hit_.fraction)
                return;
            // The contact point: the nearest point of the struck box to the caster's centre then.
            const btVector3 at = from_.getOrigin() + d * t;
            const btVector3 local = tr.invXform(at);
            // With half extents of 1, a local centre of (3, 0.5, 0) gives the point (1, 0.5, 0).
            btVector3 clamped(std::clamp(local.x(), -hb.x(), hb.x()), std::clamp(local.y(), -hb.y(), hb.y()),
                              std::clamp(local.z(), -hb.z(), hb.z()));
            hit_.collider = &c;
            hit_.fraction = t;
            hit_.point = tr * clamped;
            hit_.normal = n;
            hit_.triangle = -1;
            return;
        }
        SingleSweep r;
        r.m_closestHitFraction = hit_.fraction;
        // The end keeps the start's rotation: the box slides without turning.
        btTransform end = from_;
        end.setOrigin(to_);
        btCollisionWorld::objectQuerySingle(&box_, from_, end, obj, &shape, tr, r, 0);
        // hasHit() of a sweep only asks whether the fraction is below 1, which an earlier hit
        // already makes true, so the comparison with the best fraction is what detects a new one.
        // Contacts at fraction 0 are dropped to match the box test, which refuses overlaps at the
        // start.
        if (!r.hasHit() || r.m_closestHitFraction >= hit_.fraction || r.m_closestHitFraction <= 0) return;
        hit_.collider = &c;
        hit_.fraction = r.m_closestHitFraction;
        hit_.point = r.point;
        hit_.normal = r.normal;
        hit_.triangle = c.role == ColliderState::Role::Child ? -1 : r.triangle;
    }

    const btBoxShape& box_;
    btTransform from_;
    btVector3 to_;
    const QueryMask& mask_;
    const CollisionFilter& filter_;
    QueryHit& hit_;
};

// ---- sphere overlaps ----

struct PairProbe final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        hit = true;
        return 0;
    }
    bool hit = false;
};

// Collects the colliders a sphere touches, or with a null list only notes that there is one.
class OverlapWalk final : public btBroadphaseAabbCallback {
public:
    OverlapWalk(BulletWorld& w, const btVector3& c, float r, const QueryMask& m, std::vector<Collider*>* out)
        : world_(w), center_(c), radius_(r), mask_(m), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & mask_.groups)) return true;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        forEachCollider(obj, mask_, &world_.filter(),
                        [&](ColliderState& c, const btCollisionShape& shape, const btTransform& tr) {
                            if (Touches(obj, shape, tr)) Add(c);
                        });
        return out_ || !found;  // a yes-or-no question stops at the first overlap
    }
    bool found = false;

private:
    bool Touches(btCollisionObject* obj, const btCollisionShape& shape, const btTransform& tr) {
        const int type = shape.getShapeType();
        if (type == BOX_SHAPE_PROXYTYPE) {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 p = tr.invXform(center_);
            // The nearest point of the box to the sphere's centre, in the box's frame. For h = 1
            // and a centre at (3, 0, 0) it is (1, 0, 0), so a radius of 2 just touches, which
            // counts.
            const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                              std::clamp(p.z(), -h.z(), h.z()));
            return (p - q).length2() <= radius_ * radius_;
        }
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            const float r = static_cast<const btSphereShape&>(shape).getRadius() + radius_;
            return (tr.getOrigin() - center_).length2() <= r * r;
        }
        if (shape.isConvex()) {
            btGjkEpaSolver2::sResults res;
            // Measures from the bare centre, with no margin, and compares with the radius
            // afterwards. A centre inside the shape gives a negative distance and so passes.
            const btScalar dist =
                btGjkEpaSolver2::SignedDistance(center_, 0, static_cast<const btConvexShape*>(&shape), tr, res);
            return dist <= radius_;
        }
        // Meshes: Bullet's own pair test against a probe sphere.
        btSphereShape sphere(radius_);
        // A temporary object that isn't added to the world. It keeps a pointer to the sphere,
        // which therefore has to be declared first.
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        btTransform at;
        at.setIdentity();
        at.setOrigin(center_);
        probe.setWorldTransform(at);
        PairProbe pp;
        world_.dynamics().contactPairTest(&probe, obj, pp);
        return pp.hit;
    }
    void Add(ColliderState& c) {
        found = true;
        // Keeps each collider once in the list. The search is linear, so its cost grows with the
        // number of results.
        if (out_ && std::find(out_->begin(), out_->end(), c.collider) == out_->end()) out_->push_back(c.collider);
    }

    BulletWorld& world_;
    btVector3 center_;
    float radius_;
    const QueryMask& mask_;
    std::vector<Collider*>* out_;
};
}  // namespace

bool QueryEngine::Ray(BulletWorld& w, const btVector3& from, const btVector3& to, const QueryMask& mask,
                      QueryHit& hit) {
    hit = QueryHit{};
    RayWalk walk(from, to, mask, w.filter(), hit);
    w.dynamics().getBroadphase()->rayTest(from, to, walk);
    if (!hit.collider) return false;
    // The ray walker stores no point; it follows from the final fraction once the walk is over.
    hit.point = from.lerp(to, hit.fraction);
    if (hit.normal.length2() > 0) hit.normal.normalize();
    return true;
}

bool QueryEngine::BoxSweep(BulletWorld& w, const btVector3& halfExtents, const btTransform& from, const btVector3& to,
                           const QueryMask& mask, QueryHit& hit) {
    hit = QueryHit{};
    btBoxShape box(halfExtents);
    // The margin stays well inside a thin box: a smallest half extent of 0.05 gives 0.01, while 1
    // gives the cap of 0.04. The box's outer size doesn't change with it.
    box.setMargin(std::min(0.04f, 0.2f * halfExtents[halfExtents.minAxis()]));
    btVector3 lo, hi;
    // Bounds taken at the origin with the rotation alone are offsets that fit both ends of the
    // move.
    btTransform centred = from;
    centred.setOrigin(btVector3(0, 0, 0));
    box.getAabb(centred, lo, hi);
    SweepWalk walk(box, from, to, mask, w.filter(), hit);
    // One box around both ends covers the whole path, as the rotation is fixed: moving from x = 0
    // to 10 with a reach of 1 gives -1 to 11. It also takes in objects beside a diagonal path,
    // which the exact test rejects.
    btVector3 sweptLo = from.getOrigin() + lo, sweptHi = from.getOrigin() + hi;
    sweptLo.setMin(to + lo);
    sweptHi.setMax(to + hi);
    w.dynamics().getBroadphase()->aabbTest(sweptLo, sweptHi, walk);
    if (!hit.collider) return false;
    if (hit.normal.length2() > 0) hit.normal.normalize();
    return true;
}

// Appends to the list without clearing it; that is left to the caller.
bool QueryEngine::SphereOverlap(BulletWorld& w, const btVector3& center, float radius, const QueryMask& mask,
                                std::vector<Collider*>* out) {
    OverlapWalk walk(w, center, radius, mask, out);
    const btVector3 e(radius, radius, radius);
    w.dynamics().getBroadphase()->aabbTest(center - e, center + e, walk);
    return walk.found;
}

}  // namespace st
