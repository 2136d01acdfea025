#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Transform.h"

namespace st::trackjson {

// Scene-file entries for what the track builder makes, in the same form a scene file would
// hold them, so the loader checks and builds them like any other content.
nlohmann::json Node(const std::string& name);  // no components, no children
nlohmann::json Node(const std::string& name, nlohmann::json components);
nlohmann::json Node(const std::string& name, nlohmann::json components, nlohmann::json children);
nlohmann::json& Pose(nlohmann::json& node, const Vec3& position, const Quat& rotation);
nlohmann::json& Scale(nlohmann::json& node, const Vec3& scale);
nlohmann::json Vec(const Vec3& v);
nlohmann::json Rot(const Quat& q);
// The rotation whose local x, y, z are the given right, up and forward.
Quat Basis(const Vec3& right, const Vec3& up, const Vec3& forward);
Quat Yaw(float degrees);
// A solid box (mesh, collider) centred at `centre`, turned by `rotation`, of `size`.
nlohmann::json Box(const std::string& name, const Vec3& centre, const Quat& rotation, const Vec3& size,
                   const nlohmann::json& material, const std::string& tag = "");
// An invisible trigger box carrying one component of `type`.
nlohmann::json Volume(const std::string& name, const Vec3& centre, const Quat& rotation, const Vec3& size,
                      nlohmann::json component);

}  // namespace st::trackjson
