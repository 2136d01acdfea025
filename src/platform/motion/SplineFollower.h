#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/motion/Spline.h"
#include "platform/motion/SplineMotion.h"

namespace st {

// Moves its object along a spline at `followSpeed` world units per second of physics steps,
// and places it every physics step from its progress, the motion module's offset and rotation
// offset. A Rigidbody on the object is placed through the physics (its velocity is kept), so
// axes the motion module leaves out (say height, pitch and roll) stay physical. Disabled, it
// leaves the object alone and keeps its progress.
class SplineFollower : public Component {
public:
    Ref<Spline> spline;
    float followSpeed = 0;
    SplineMotion motion;
    // Start from the point of the spline nearest to where the object stands in the scene.
    bool startFromPosition = false;
    // A body's speed over the ground is turned along its new heading each step, so a follower
    // that turns it does not leave it sliding sideways on its wheels.
    bool alignVelocity = true;

    double percent() const { return percent_; }
    void SetPercent(double p);  // clamped (open) or wrapped (closed), and the object placed there
    void SetSpline(Spline* s);  // keeps the progress

    // Where the object belongs at the current progress.
    void Evaluate(Vec3& position, Quat& rotation) const;
    void Place();

    void Start() override;
    void FixedUpdate() override;

    // Field-table access.
    double percentField() const { return percent_; }
    void SetPercentField(double p) { percent_ = p; }

private:
    double percent_ = 0;
};

}  // namespace st
