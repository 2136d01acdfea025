/*
 * Walks the bodies ahead of the solver, damps and caps their velocities, then has Bullet predict
 * their transforms from the result.
 */
#include "platform/physics/DynamicsWorld.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Rigidbody.h"

namespace st {

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (const BodyState* s = BulletWorld::BodyOf(body)) {
            const Rigidbody& rb = *s->rb;
            // Velocities from forces are added by the solver; this is the damping of the step.
            btVector3 v = body->getLinearVelocity();
            btVector3 w = body->getAngularVelocity();
            // With drag 2 and a step of 0.02 the factor is 1 / 1.04, about 0.96.
            if (rb.drag() > 0) v *= 1.0f / (1.0f + rb.drag() * timeStep);
            if (rb.angularDrag() > 0) w *= 1.0f / (1.0f + rb.angularDrag() * timeStep);
            const btScalar w2 = w.length2();
            const btScalar wMax = rb.maxAngularVelocity();
            // Scaling the whole vector keeps the spin axis; the root is taken just for bodies over
            // the cap.
            if (w2 > wMax * wMax) w *= wMax / btSqrt(w2);
            body->setLinearVelocity(v);
            body->setAngularVelocity(w);
        }
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

}  // namespace st
