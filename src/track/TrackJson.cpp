/*
 * Builds the JSON fragments the track builder emits, starting from a bare named node. Pose and
 * Scale write into the node's transform and hand the same node back, and Box and Volume combine
 * these steps into complete entries with colliders.
 */
#include "track/TrackJson.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace st::trackjson {
using nlohmann::json;

json Vec(const Vec3& v) {
    // Rounds to a thousandth, so 1.23456 is written as 1.235; Rot keeps full precision.
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

json Rot(const Quat& q) { return json::array({q.x, q.y, q.z, q.w}); }

json Node(const std::string& name) { return Node(name, json::array(), json::array()); }
json Node(const std::string& name, json components) { return Node(name, std::move(components), json::array()); }

json Node(const std::string& name, json components, json children) {
    json o = {{"name", name}};
    // Empty arrays are left out, so a plain node holds its name alone.
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

json& Pose(json& node, const Vec3& position, const Quat& rotation) {
    node["transform"]["position"] = Vec(position);
    node["transform"]["rotation"] = Rot(rotation);
    return node;
}

json& Scale(json& node, const Vec3& scale) {
    node["transform"]["scale"] = Vec(scale);
    return node;
}

Quat Basis(const Vec3& right, const Vec3& up, const Vec3& forward) {
    // The axes become the matrix columns and must be orthonormal with right = up x forward, or the
    // matrix is no pure rotation.
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

json Box(const std::string& name, const Vec3& centre, const Quat& rotation, const Vec3& size, const json& material,
         const std::string& tag) {
    json o = Node(name, json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", material}},
                                     {{"type", "BoxCollider"}}}));
    Pose(o, centre, rotation);
    Scale(o, size);
    if (!tag.empty()) o["tag"] = tag;
    return o;
}

json Volume(const std::string& name, const Vec3& centre, const Quat& rotation, const Vec3& size, json component) {
    // The size goes on the collider, not into the scale as in Box.
    json comps = json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(size)}}});
    if (!component.is_null()) comps.push_back(std::move(component));
    json o = Node(name, std::move(comps));
    Pose(o, centre, rotation);
    return o;
}

}  // namespace st::trackjson
