#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

struct BodyState;
class BulletWorld;

// How AddForce and friends apply their vector.
enum class ForceMode {
    Force,           // N, over the step, scaled by 1/mass
    Acceleration,    // m/s², over the step, whatever the mass
    Impulse,         // N·s, at once, scaled by 1/mass
    VelocityChange,  // m/s, at once, whatever the mass
};

// Bits of Rigidbody::constraints. Positions and rotations freeze along world axes.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

// A body moved by the physics step. Colliders on its object and on children (down to the next
// Rigidbody) make up its shape. After each step its pose is written to its Transform; setting the
// Transform directly teleports it at the next step.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Drag follows the game-engine rule: every step, velocity *= 1 / (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // A kinematic body follows its Transform and MovePosition, pushes dynamic bodies and is not
    // pushed. Switching either way drops the velocity.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int mask);  // RigidbodyConstraints bits
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);

    // Centre of mass in the object's local space (rotation and translation, no scale). Unless
    // set, it follows the colliders (volume-weighted).
    Vec3 centerOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(Vec3 w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // The body's pose (the Transform's after each step; a pending MovePosition is not included).
    Vec3 position() const;
    Quat rotation() const;

    // Forces add up until the next physics step and apply there.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes away from `position` with `force` scaled down linearly to nothing at `radius`; a body
    // whose centre of mass is beyond the radius gets nothing (radius 0: full force everywhere).
    // `upwardsModifier` moves the explosion's centre down, lifting what it throws.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies travel to the target over the next step (pushing what is in the way);
    // dynamic bodies are placed there at the next step.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

    // "Rigidbody on \"Car/Body\"" for messages.
    std::string Where() const;

private:
    friend class BulletWorld;
    friend class WheelSolver;
    friend class WheelCollider;
    void Accumulate(Vec3& forceSlot, Vec3& impulseSlot, const Vec3& v, ForceMode mode, bool torque);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = 0;
    float maxAngularVelocity_ = 7;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0};  // the custom one, or the last computed from the colliders
    Vec3 velocity_{0};      // used while the body is not in a world
    Vec3 angularVelocity_{0};

    // Accumulated until the next step: forces (N) and accelerations (m/s², applied times mass)
    // integrate over the step, impulses (N·s) and velocity changes (m/s) apply at once.
    Vec3 force_{0}, torque_{0};
    Vec3 accel_{0}, angularAccel_{0};
    Vec3 impulse_{0}, angularImpulse_{0};
    Vec3 velocityChange_{0}, angularVelocityChange_{0};
    bool hasPending_ = false;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};

    BulletWorld* world_ = nullptr;
    BodyState* state_ = nullptr;
};

}  // namespace st
