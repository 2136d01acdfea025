/*
 * Turns the contact points of sliding wheels into quads held in a ring of slots in one mesh. Add
 * keeps the last end of each track and passes a long enough step to Lay, which fills the next
 * slot; LateUpdate then reports the change once per frame, however many quads were laid. Awake has
 * to come first, as Add ignores points until the mesh exists.
 */
#include "platform/render/SkidMarks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace st {

ST_COMPONENT(SkidMarks) {
    t.Field("maxSegments", &SkidMarks::maxSegments);
    t.Field("width", &SkidMarks::width);
    t.Field("lift", &SkidMarks::lift);
    t.Field("minSegment", &SkidMarks::minSegment);
    t.Method("Clear", &SkidMarks::Clear);
}

namespace {
MaterialPtr MarkMaterial() {
    static MaterialPtr m = [] {
        MaterialPtr existing = MaterialLibrary::Get("SkidMark");
        if (existing) return existing;
        MaterialPtr made = MaterialLibrary::Parse({{"shader", "Unlit"}, {"color", {0.06, 0.06, 0.06, 0.8}}}, "SkidMark");
        MaterialLibrary::Add(made);
        return made;
    }();
    return m;
}
}  // namespace

void SkidMarks::Awake() {
    // At least 1, because Lay takes a remainder by maxSegments.
    maxSegments = std::clamp(maxSegments, 1, 16384);
    mesh_ = std::make_shared<Mesh>("SkidMarks");
    // Reserving the whole pool here is what lets Lay resize without moving the arrays.
    mesh_->vertices.reserve(static_cast<size_t>(maxSegments) * 4);
    mesh_->indices.reserve(static_cast<size_t>(maxSegments) * 6);
    if (Scene* s = gameObject().scene()) {
        GameObject* r = s->CreateObject("Marks", &gameObject());
        auto* mr = r->AddComponent<MeshRenderer>();
        mr->castShadows = false;
        mr->sharedMaterial = MarkMaterial();
        mr->mesh = mesh_;
        ribbon_ = r;
    }
}

void SkidMarks::Add(int track, const Vec3& point, const Vec3& normal) {
    if (track < 0 || track >= kTracks || !mesh_) return;
    End& e = ends_[static_cast<size_t>(track)];
    // Normalizing a near-zero normal would give unusable numbers, so straight up stands in.
    const Vec3 up = glm::length(normal) > 1e-4f ? glm::normalize(normal) : Vec3(0, 1, 0);
    const Vec3 at = point + up * lift;
    if (!e.live) {
        // One point makes no quad: it is only remembered, with a zero side meaning that no
        // direction is known yet.
        e = End{at, Vec3(0), true};
        return;
    }
    const Vec3 d = at - e.point;
    const float len = glm::length(d);
    // The stored end stays put, so small steps add up until they reach minSegment.
    if (len < minSegment) return;
    if (len > minSegment * 8) {  // a jump or a teleport: start again rather than bridge the gap
        e = End{at, Vec3(0), true};
        return;
    }
    // With up along y and travel along +z, side is +x. It has no length when the wheel moves along
    // the normal, hence the fallback.
    Vec3 side = glm::cross(up, d / len);
    if (glm::length(side) < 1e-4f) side = Vec3(1, 0, 0);
    side = glm::normalize(side);
    // The first quad of a track borrows its own side and starts square; later ones reuse the
    // previous side, so neighbouring quads share an edge.
    if (e.side == Vec3(0)) e.side = side;
    Lay(e, at, side);
    e.point = at;
    e.side = side;
}

void SkidMarks::Lay(const End& from, const Vec3& to, const Vec3& side) {
    Mesh& m = *mesh_;
    const size_t slot = static_cast<size_t>(next_);
    // While the pool fills, next_ equals used_ and the arrays grow by one quad. Afterwards next_
    // wraps, from 511 to 0 with 512 segments, and the oldest quad is overwritten.
    if (used_ < maxSegments) {
        m.vertices.resize(slot * 4 + 4);
        m.indices.resize(slot * 6 + 6);
        ++used_;
    }
    const Vec3 a = from.side * (width * 0.5f), b = side * (width * 0.5f);
    Vertex* v = &m.vertices[slot * 4];
    v[0] = {from.point - a, Vec3(0, 1, 0), Vec2(0, 0)};
    v[1] = {from.point + a, Vec3(0, 1, 0), Vec2(1, 0)};
    v[2] = {to - b, Vec3(0, 1, 0), Vec2(0, 1)};
    v[3] = {to + b, Vec3(0, 1, 0), Vec2(1, 1)};
    const uint32_t base = static_cast<uint32_t>(slot * 4);
    // Seen from above, so the face points up (see Mesh).
    const uint32_t q[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    std::copy(q, q + 6, m.indices.begin() + static_cast<std::ptrdiff_t>(slot * 6));
    next_ = (next_ + 1) % maxSegments;
    dirty_ = true;
}

void SkidMarks::Break(int track) {
    if (track >= 0 && track < kTracks) ends_[static_cast<size_t>(track)].live = false;
}

// Also forgets the track ends, so no new quad joins up with an erased mark.
void SkidMarks::Clear() {
    ends_ = {};
    next_ = used_ = 0;
    if (mesh_) {
        mesh_->vertices.clear();
        mesh_->indices.clear();
        dirty_ = true;
    }
}

void SkidMarks::LateUpdate() {
    // The mesh is in world space: its object stays at the origin while the car carries it.
    if (GameObject* r = ribbon_.get()) {
        Transform& t = r->transform();
        if (t.position() != Vec3(0)) t.SetPosition(Vec3(0));
        if (t.rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
    }
    if (dirty_ && mesh_) {
        mesh_->MarkChanged();
        dirty_ = false;
    }
}

}  // namespace st
