/*
 * Grows a single ribbon from the object's own movement. Each LateUpdate drops the position onto
 * the ground with a ray and, once it is far enough from the last point, AddPoint stores it with a
 * sideways direction in a ring buffer and RebuildMesh remakes the whole mesh from that ring.
 * Leaving a parent for another one, or for none, lays a last point and switches growing off;
 * gaining a first parent does not.
 */
#include "platform/render/SkidTrail.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace st {

ST_COMPONENT(SkidTrail) {
    t.Field("width", &SkidTrail::width);
    t.Field("minSegment", &SkidTrail::minSegment);
    t.Field("maxPoints", &SkidTrail::maxPoints);
    t.Field("lift", &SkidTrail::lift);
    t.Field("growing", &SkidTrail::growing);
}

namespace {
// SkidMarks uses the same library name with an alpha of 0.8, so whichever component asks first
// sets the look of both.
MaterialPtr SkidMaterial() {
    static MaterialPtr m = [] {
        MaterialPtr existing = MaterialLibrary::Get("SkidMark");
        if (existing) return existing;
        MaterialPtr made = MaterialLibrary::Parse({{"shader", "Unlit"}, {"color", {0.06, 0.06, 0.06, 0.85}}}, "SkidMark");
        MaterialLibrary::Add(made);
        return made;
    }();
    return m;
}
}  // namespace

void SkidTrail::Awake() {
    // Fewer than two points could form no quad. The arrays sized here fix the ring's capacity, so
    // changing maxPoints later has no effect on it.
    maxPoints = std::clamp(maxPoints, 2, 4096);
    points_.assign(static_cast<size_t>(maxPoints), Vec3(0));
    sides_.assign(static_cast<size_t>(maxPoints), Vec3(0));
    mesh_ = std::make_shared<Mesh>("SkidTrail");
    mesh_->vertices.reserve(static_cast<size_t>(maxPoints) * 2);
    mesh_->indices.reserve(static_cast<size_t>(maxPoints) * 6);
    if (Scene* s = gameObject().scene()) {
        GameObject* r = s->CreateObject("Ribbon", &gameObject());
        r->transform().SetPosition(Vec3(0));
        r->transform().SetRotation(Quat(1, 0, 0, 0));
        auto* mr = r->AddComponent<MeshRenderer>();
        mr->castShadows = false;
        mr->sharedMaterial = SkidMaterial();
        mr->mesh = mesh_;
        ribbon_ = r;
    }
}

void SkidTrail::AddPoint(const Vec3& p, const Vec3& side) {
    const int cap = static_cast<int>(points_.size());
    if (cap == 0) return;
    // Full: the oldest point gives up its slot. With 200 slots and start_ at 0, start_ becomes 1,
    // count_ 199, and the new point lands in slot (1 + 199) % 200 = 0.
    if (count_ == cap) {
        start_ = (start_ + 1) % cap;
        --count_;
    }
    const int i = (start_ + count_) % cap;
    points_[static_cast<size_t>(i)] = p;
    sides_[static_cast<size_t>(i)] = side;
    ++count_;
    RebuildMesh();
}

void SkidTrail::RebuildMesh() {
    if (!mesh_) return;
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.indices.clear();
    const int cap = static_cast<int>(points_.size());
    // Length of ribbon so far, used as the v texture coordinate so that uneven spacing does not
    // stretch a texture. It counts from the oldest point still held.
    float along = 0;
    for (int k = 0; k < count_; ++k) {
        const size_t i = static_cast<size_t>((start_ + k) % cap);
        if (k > 0) along += glm::distance(points_[i], points_[static_cast<size_t>((start_ + k - 1) % cap)]);
        const Vec3 half = sides_[i] * (width * 0.5f);
        m.vertices.push_back({points_[i] - half, Vec3(0, 1, 0), Vec2(0, along)});
        m.vertices.push_back({points_[i] + half, Vec3(0, 1, 0), Vec2(1, along)});
        // The first point has no pair behind it to join. From then on two triangles link each pair
        // to the last: k = 1 gives 0, 1, 2 and 1, 3, 2.
        if (k == 0) continue;
        const uint32_t b = static_cast<uint32_t>(k * 2);
        // Seen from above: a, b, c run so that the face points up (see Mesh).
        for (uint32_t v : {b - 2, b - 1, b, b - 1, b + 1, b}) m.indices.push_back(v);
    }
    m.MarkChanged();
}

void SkidTrail::LateUpdate() {
    Transform& t = transform();
    // The ribbon's mesh is in world space: keep its object at the origin.
    if (GameObject* r = ribbon_.get()) {
        Transform& rt = r->transform();
        if (rt.position() != Vec3(0)) rt.SetPosition(Vec3(0));
        if (rt.rotation() != Quat(1, 0, 0, 0)) rt.SetRotation(Quat(1, 0, 0, 0));
    }
    GameObject* parent = t.parent() ? &t.parent()->gameObject() : nullptr;
    bool finalPoint = false;
    if (parent != lastParent_.get()) {
        // Moved under another parent: a holder that stays put ends the growth, with one last
        // point where the wheel let go (a short skid still leaves its mark).
        if (haveLast_ && lastParent_.get() != nullptr && growing) finalPoint = true;
        lastParent_ = parent;
    }
    // Set after the comparison, so the first parent seen never counts as a change.
    haveLast_ = true;
    if (!growing) return;
    // Switched off before the point is laid, so growth ends here even if that point proves too
    // close to be added.
    if (finalPoint) growing = false;
    // Lay the mark on whatever is below (the object may ride above the ground on a wheel mount).
    Vec3 p = t.position();
    RaycastHit hit;
    // Starting 0.3 up and reaching 1.5 down, the ray finds ground from 0.3 above the object to 1.2
    // below it. On a miss the object's own height is used.
    if (Physics::Raycast(p + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), hit, 1.5f, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
        p = hit.point;
    p.y += lift;
    if (count_ > 0) {
        const Vec3 last = points_[static_cast<size_t>((start_ + count_ - 1) % static_cast<int>(points_.size()))];
        const Vec3 d = p - last;
        // The final point needs only 0.05 of movement, so a skid shorter than minSegment can still
        // form a quad.
        if (glm::length(d) < (finalPoint ? 0.05f : minSegment)) return;
        Vec3 side = glm::cross(Vec3(0, 1, 0), glm::normalize(d));
        // Straight up or down movement has no sideways direction; the object's right takes its
        // place.
        if (glm::length(side) < 1e-4f) side = t.right();
        AddPoint(p, glm::normalize(side));
        // The first point was stored before any direction was known, with the object's right as
        // its side. Copying the second point's side squares the start, and the mesh is rebuilt
        // because AddPoint had already used the old one.
        if (count_ == 2) sides_[static_cast<size_t>(start_)] = sides_[static_cast<size_t>((start_ + 1) % static_cast<int>(points_.size()))], RebuildMesh();
    } else {
        AddPoint(p, t.right());
    }
}

}  // namespace st
