#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/GameObject.h"
#include "platform/data/Prefab.h"

namespace st {

// Makes live objects from a template (or a copy of a live object) in the running world: in the
// parent's scene when a parent is given, else the active scene. The new objects wake at once.
// Returns null (after logging why) when it cannot.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// The object as a scene-file entry (fields through the type table); used by copies and dumps.
nlohmann::json ObjectToEntry(const GameObject& go);

}  // namespace st
