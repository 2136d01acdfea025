#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace st {

// One wheel of a car: a ray-cast suspension along the object's local down axis from `center`,
// tyre forces from the friction curves, and a spinning wheel driven by motor and brake torque.
// Put one on each wheel object under the car's Rigidbody. The wheel takes part in trigger
// callbacks as a sphere of its radius at its current position; it never collides on its own.
class WheelCollider final : public Collider {
public:
    WheelCollider();

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d);
    // The last metres of the travel where a stiff rubber stop catches the suspension (and the
    // tyre squashed beyond it); 0 for none, when a hard landing runs through to the body.
    float bumpStop() const { return bumpStop_; }
    void SetBumpStop(float metres);
    JointSpring suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(JointSpring s);
    // Where tyre forces act: this far above the base of the wheel at its rest position.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float d);
    float wheelMass() const { return wheelMass_; }
    void SetWheelMass(float kg);
    float wheelDampingRate() const { return wheelDampingRate_; }
    void SetWheelDampingRate(float r);
    WheelFrictionCurve forwardFriction() const { return forward_; }
    void SetForwardFriction(WheelFrictionCurve c);
    WheelFrictionCurve sidewaysFriction() const { return sideways_; }
    void SetSidewaysFriction(WheelFrictionCurve c);

    // Driving inputs; they stay until changed.
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float nm);
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float nm);  // negative values count as 0
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);  // positive turns right

    // Results of the last physics step.
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const;
    // Where the wheel mesh goes: the wheel centre on its suspension, turned by the steer angle
    // and the spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;

    // Share of the body's weight this wheel carries. Worked out from the wheel layout and the
    // body's mass and centre of mass when wheels come and go or the mass or centre of mass
    // changes; ResetSprungMasses works it out again at once for every wheel of the body.
    float sprungMass() const { return sprungMass_; }
    void SetSprungMass(float kg);
    void ResetSprungMasses();

    ColliderShape shape() const override;
    void OnDisable() override;  // a disabled wheel is off the ground and exerts nothing

private:
    friend class WheelSolver;
    Vec3 center_{0};
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float bumpStop_ = 0.05f;
    JointSpring spring_;
    float forceAppPointDistance_ = 0;
    float wheelMass_ = 20;
    float wheelDampingRate_ = 0.25f;
    WheelFrictionCurve forward_;
    WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;

    // Simulation state.
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> hitCollider_;
    float extension_ = 0;  // current suspension length (0 fully compressed)
    float lastCompression_ = 0;
    float angularVelocity_ = 0;  // rad/s about the axle, positive rolling forward
    float spinAngle_ = 0;        // degrees
    float sprungMass_ = 0;
};

}  // namespace st
