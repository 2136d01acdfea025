/*
 * Pushes the ball's own rigidbody when an object tagged "Player" hits it; since the push has a
 * fixed origin, its direction depends on where the ball lies, not on the car.
 */
#include "track/Football.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace st {

ST_COMPONENT(Football) {}

void Football::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag != "Player") return;
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->AddExplosionForce(10, Vec3(1, 10, 1), 10);
}

}  // namespace st
