/*
 * Keeps an object's local position, rotation and scale, derives its world pose from the parent
 * chain and edits the hierarchy. World reads walk up through parent_ on every call, while world
 * setters convert into the parent's space and store through the local setters, which stamp the
 * change. SetParent also keeps the scenes' root lists and object ownership in line with the new
 * parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace st {
namespace {
uint64_t g_stamp = 0;
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, so values this close to a
    // full turn become 0 and the result stays below 360.
    if (a >= 359.9999f) a = 0;
    return a;
}

// Splits "Name[2]" into its name and sibling index.
std::pair<std::string_view, int> splitIndex(std::string_view seg) {
    // "Name[2]" gives "Name" and 2. A segment whose brackets are empty or hold anything but a
    // whole number is kept as a literal name with index 0.
    if (seg.size() >= 3 && seg.back() == ']') {
        size_t open = seg.rfind('[');
        if (open != std::string_view::npos) {
            int idx = 0;
            auto r = std::from_chars(seg.data() + open + 1, seg.data() + seg.size() - 1, idx);
            if (r.ec == std::errc() && r.ptr == seg.data() + seg.size() - 1) return {seg.substr(0, open), idx};
        }
    }
    return {seg, 0};
}
}  // namespace

Quat EulerToQuat(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDeg, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDeg, Vec3(0, 0, 1));
    // The rightmost factor acts first: a vector is turned about z, then x, then y. QuatToEuler
    // relies on this same order.
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes matrices by column first; R swaps that to the usual row and column.
    auto R = [&](int r, int c) { return m[c][r]; };
    const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // With y * x * z order, element (1, 2) is minus the sine of x. Near plus or minus 90 degrees
    // the cosine of x vanishes and the other terms no longer separate y from z.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Here y and z turn about the same axis, so z is fixed at 0 and y takes the combined turn:
        // (90, 30, 10) comes back as about (90, 20, 0), the same rotation.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

// The counter is shared by all transforms, so a later change has a larger stamp. Only this
// transform is stamped; children keep theirs even though their world pose moves too.
void Transform::Touch() { changeStamp_ = ++g_stamp; }

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
// Multiplies the scales per axis and ignores rotations, so it is only an approximation when a
// rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * glm::vec4(p, 1)); }

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// Multiplying on the left turns about the world axes, on the right about the object's own axes.
void Transform::Rotate(const Vec3& e, bool worldSpace) {
    if (worldSpace)
        SetRotation(EulerToQuat(e) * rotation());
    else
        SetLocalRotation(localRotation_ * EulerToQuat(e));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 f = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left as it
    // was.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    Vec3 r = glm::cross(worldUp, f);
    // With worldUp (0, 1, 0) and a target straight above, r becomes (-1, 0, 0) and u below becomes
    // (0, 0, 1).
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalizing. The matrix columns are
    // right, up and forward, which makes +Z the facing axis.
    const Vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

size_t Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject().scene()) {
        for (GameObject* g : s->roots()) roots.push_back(&g->transform());
        list = &roots;
    }
    // A transform with neither parent nor scene reports 0.
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<size_t>(it - list->begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        auto [nm, idx] = splitIndex(seg);
        const Transform* next = nullptr;
        int seen = 0;
        for (Transform* ch : cur->children_) {
            // Destroyed children are skipped before counting, so they do not shift the index of
            // later siblings. Inactive ones do count.
            if (ch->gameObject().destroyed() || ch->gameObject().name != nm) continue;
            if (seen++ == idx) {
                next = ch;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    GameObject& go = gameObject();
    // The world pose must be read before parent_ changes, since these getters walk the current
    // chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    Scene* oldScene = go.scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (oldScene) {
        auto& r = oldScene->roots_;
        r.erase(std::remove(r.begin(), r.end(), &go), r.end());
    }
    parent_ = newParent;
    Scene* newScene = newParent ? newParent->gameObject().scene() : oldScene;
    if (newParent)
        newParent->children_.push_back(this);
    else if (newScene)
        newScene->roots_.push_back(&go);
    if (newScene && oldScene && newScene != oldScene) {
        // Ownership follows the hierarchy: move the subtree's objects to the new scene.
        std::vector<GameObject*> stack{&go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Release gives up ownership before Adopt takes it, and the object itself does not
            // move in memory, so g and the links between transforms stay valid.
            newScene->Adopt(oldScene->Release(g));
            for (Transform* ch : g->transform().children_) stack.push_back(&ch->gameObject());
        }
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Dividing by the new parent's scale keeps the world scale: 2 under a parent of 4 is
        // stored as 0.5. Where the parent's scale is 0, the world value is stored undivided.
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        Touch();
    }
    // Done last, with links and ownership settled; an object without a parent is treated as having
    // an active one.
    go.RefreshActive(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

}  // namespace st
