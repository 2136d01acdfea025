#pragma once
// Private to the physics layer: the one place Bullet's headers come in. Game code never includes
// this (or any header that includes it).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace st::bt {

inline btVector3 V(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 V(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion Q(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat Q(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform T(const glm::vec3& p, const glm::quat& q) { return btTransform(Q(q), V(p)); }

}  // namespace st::bt
