/*
 * Drives single rigid bodies through fixed steps and compares their velocities and poses with
 * values worked out by hand for a 0.02 s step. Tests follow one pattern: set state or queue a
 * push, call Steps, then read the body back, because forces and Transform edits act at the step
 * rather than at the call. Floating supplies a body with no gravity or angular drag, so that a
 * change in speed comes from the rule under test. Table-driven tests remove their body after each
 * case so that the next one starts alone.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/ConstantForce.h"

namespace st {
namespace {
// Must equal the time one Steps(1) advances, since the expected speeds below are multiplied by it.
constexpr float kDt = 0.02f;

class PhysicsRigidbody : public test::PhysicsTest {
protected:
    // A free-floating 1 m box with gravity off, far from everything.
    Rigidbody* Floating(float mass = 1, Vec3 at = Vec3(0, 50, 0)) {
        GameObject* go = Box("Crate", at, Vec3(1), true);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(mass);
        // Without this, the torque test could not expect a spin of exactly 1 rad/s to survive a
        // step.
        rb->SetAngularDrag(0);
        return rb;
    }
};

TEST_F(PhysicsRigidbody, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
    // Drag of 60 is past where Bullet's own (1 - d)^dt damping can express the rule at 50 Hz.
    for (float drag : {0.0f, 0.05f, 1.0f, 3.0f, 60.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody* rb = Floating();
        rb->SetDrag(drag);
        rb->SetAngularDrag(drag);
        // Raises the spin limit well above the 2 rad/s used here, so that only drag can slow the
        // body.
        rb->SetMaxAngularVelocity(100);
        rb->SetVelocity(Vec3(10, 0, -4));
        rb->SetAngularVelocity(Vec3(0, 2, 0));
        Steps(1);
        // A drag of 3 gives 1 / 1.06 = 0.943 per step, and 60 gives 1 / 2.2 = 0.4545. Matching the
        // latter with (1 - d)^0.02 needs 1 - d near 8e-18, which a float d rounds away to exactly
        // 1, stopping the body dead.
        const float k = 1.0f / (1.0f + drag * kDt);
        EXPECT_NEAR(rb->velocity().x, 10 * k, 1e-5f);
        EXPECT_NEAR(rb->velocity().z, -4 * k, 1e-5f);
        EXPECT_NEAR(rb->angularVelocity().y, 2 * k, 1e-5f);
        // Nine more steps make ten in all, hence the tenth power; the tolerance is wider because
        // rounding adds up.
        Steps(9);
        EXPECT_NEAR(rb->velocity().x, 10 * std::pow(k, 10.0f), 1e-4f);
        // The next case puts its box at the same spot, and two overlapping boxes would push each
        // other apart and spoil the speeds.
        Destroy(rb);
    }
}

TEST_F(PhysicsRigidbody, ForceModesChangeVelocityOnceAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float dv;  // for 10 units on a 2 kg body over a 0.02 s step
    };
    // Force and Impulse divide by the mass; Force and Acceleration multiply by the step. The four
    // results are 0.1, 0.2, 5 and 10 m/s, so mixing up two modes shows.
    for (Case c : {Case{ForceMode::Force, 10 / 2.0f * kDt}, Case{ForceMode::Acceleration, 10 * kDt},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = Floating(2);
        rb->AddForce(Vec3(10, 0, 0), c.mode);
        EXPECT_EQ(rb->velocity(), Vec3(0)) << "applied at the step, not at the call";
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-5f) << "forces do not carry over";
        Destroy(rb);
    }
}

TEST_F(PhysicsRigidbody, TorqueAndForceAtPositionSpinTheBody) {
    Rigidbody* rb = Floating(1);
    rb->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-5f);
    // Clears the spin left by the torque, so that the sign checked below comes from the off-centre
    // push alone.
    rb->SetAngularVelocity(Vec3(0));
    // Pushing +z at a point right of the centre turns the box about -y (toward the left).
    rb->AddForceAtPosition(Vec3(0, 0, 1), rb->worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-5f);
    // The arm (0.5, 0, 0) crossed with the push (0, 0, 1) is a turning impulse of -0.5 about y.
    EXPECT_LT(rb->angularVelocity().y, -0.1f);
}

TEST_F(PhysicsRigidbody, ExplosionPushesOnlyWithinItsRadius) {
    struct Case {
        Vec3 at;
        float radius;
        float upwards;
        float expectSpeed;  // impulse 100 on 1 kg, times the linear fall-off
    };
    // Speed is 100 * (1 - distance / radius), with distance taken to the body's centre: 5 of 10
    // gives 50, whereas the box's near face at 4.5 would give 55. The lift changes the direction
    // only and must not enter the distance.
    const Case cases[] = {
        {Vec3(5, 50, 0), 10, 0, 50},                                   // half way out: half the force
        {Vec3(2, 50, 0), 10, 0, 80},  {Vec3(10.5f, 50, 0), 10, 0, 0},  // beyond the radius: nothing
        {Vec3(40, 50, 0), 0, 0, 100},                                  // radius 0: full force anywhere
        {Vec3(5, 50, 0), 10, 5, 50},                                   // lifted: same strength, aimed upward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " r" << c.radius << " up" << c.upwards);
        Rigidbody* rb = Floating(1, c.at);
        rb->AddExplosionForce(100, Vec3(0, 50, 0), c.radius, c.upwards, ForceMode::Impulse);
        Steps(1);
        EXPECT_NEAR(glm::length(rb->velocity()), c.expectSpeed, 1e-3f);
        EXPECT_EQ(rb->velocity().x > 0, c.expectSpeed > 0) << "pushed away from the centre";
        // With no lift the blast is level with the body, so y stays 0. Beyond the radius both
        // sides are 0, and the strict comparison is still false as expected.
        EXPECT_EQ(rb->velocity().y > 0.5f * rb->velocity().x, c.upwards > 0) << "lifted";
        Destroy(rb);
    }
}

TEST_F(PhysicsRigidbody, ConstraintBitsFreezeWorldAxes) {
    struct Case {
        int mask;
        Vec3 moves;  // 1 where the position may change
        Vec3 spins;  // 1 where the rotation may change
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, Vec3(1, 1, 1), Vec3(1, 1, 1)},
        {66, Vec3(0, 1, 1), Vec3(1, 1, 0)},  // position x and rotation z
        {RigidbodyConstraints::FreezePosition, Vec3(0, 0, 0), Vec3(1, 1, 1)},
        {RigidbodyConstraints::FreezeRotation, Vec3(1, 1, 1), Vec3(0, 0, 0)},
        {RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX, Vec3(1, 0, 1), Vec3(0, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Rigidbody* rb = Floating();
        // Gravity keeps pulling on every step, so a frozen y axis has to resist more than the
        // single push.
        rb->SetUseGravity(true);
        rb->SetConstraints(c.mask);
        const Vec3 p0 = rb->position();
        rb->AddForce(Vec3(1, 1, 1), ForceMode::VelocityChange);
        rb->AddTorque(Vec3(1, 1, 1), ForceMode::VelocityChange);
        // Few enough steps that the upward push still outweighs gravity: y ends roughly 0.04 m up
        // and has not fallen back through its start.
        Steps(5);
        const Vec3 moved = rb->position() - p0, w = rb->angularVelocity();
        for (int a = 0; a < 3; ++a) {
            // Compares with exactly zero, so a frozen axis may not creep even by a rounding error.
            EXPECT_EQ(moved[a] != 0, c.moves[a] != 0) << "position axis " << a;
            EXPECT_EQ(w[a] != 0, c.spins[a] != 0) << "rotation axis " << a;
        }
        Destroy(rb);
    }
}

TEST_F(PhysicsRigidbody, TurningKinematicDropsVelocityAndHoldsTheBody) {
    Rigidbody* rb = Floating();
    rb->SetUseGravity(true);
    rb->SetVelocity(Vec3(3, 0, 0));
    Steps(2);
    rb->SetIsKinematic(true);
    // Read before any step runs: the velocity goes at the call itself.
    EXPECT_EQ(rb->velocity(), Vec3(0));
    const Vec3 held = rb->position();
    Steps(10);
    EXPECT_EQ(rb->position(), held) << "gravity does not move a kinematic body";
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 1e-4f) << "falls from rest";
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6f);
}

TEST_F(PhysicsRigidbody, KinematicMovePositionPushesDynamicBodies) {
    Ground();
    GameObject* pusher = Box("Pusher", Vec3(-3, 1, 0), Vec3(1, 2, 3), true);
    auto* kin = pusher->GetComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    Rigidbody* crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1), true)->GetComponent<Rigidbody>();
    Steps(5);
    for (int i = 0; i < 60; ++i) {
        // The target builds on the current position, which advances only with the step, so each
        // move needs its own step. Sixty moves of 0.05 m cover the 3 m from x = -3 to 0, touching
        // the crate after the first 2 m and leaving its centre near x = 1.
        kin->MovePosition(kin->position() + Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(kin->position().x, 0, 1e-3f) << "the kinematic body went exactly where it was sent";
    EXPECT_GT(crate->position().x, 0.9f) << "and shoved the crate ahead of it";
}

TEST_F(PhysicsRigidbody, SettingTheTransformTeleportsAtTheNextStepKeepingVelocity) {
    Rigidbody* rb = Floating();
    rb->SetVelocity(Vec3(1, 0, 0));
    Steps(1);
    rb->transform().SetPosition(Vec3(20, 30, 40));
    EXPECT_NE(rb->position(), Vec3(20, 30, 40)) << "the body has not moved yet";
    Steps(1);
    // The teleport comes before the motion of the same step, so the body also travels 1 m/s * 0.02
    // s and ends at 20.02.
    EXPECT_NEAR(rb->position().x, 20 + kDt, 1e-4f);
    EXPECT_NEAR(rb->position().y, 30, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    EXPECT_EQ(rb->transform().position(), rb->position()) << "poses are written back after each step";
}

TEST_F(PhysicsRigidbody, CentreOfMassFollowsTheCollidersUnlessSet) {
    GameObject* car = Make("Car");
    car->transform().SetPosition(Vec3(0, 50, 0));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // A 1 m cube at x=0 and a 2 m cube (8 times the volume) at x=3.
    car->AddComponent<BoxCollider>();
    GameObject* heavy = Make("Heavy", car);
    heavy->transform().SetLocalPosition(Vec3(3, 0, 0));
    heavy->AddComponent<BoxCollider>()->SetSize(Vec3(2));
    // Weighted by volume: (1 * 0 + 8 * 3) / 9 = 2.667. No step has run, so the value must already
    // include the collider just added.
    EXPECT_NEAR(rb->centerOfMass().x, 3.0f * 8 / 9, 1e-4f);
    rb->SetCenterOfMass(Vec3(0, -0.5f, 0));
    EXPECT_EQ(rb->centerOfMass(), Vec3(0, -0.5f, 0));
    EXPECT_EQ(rb->worldCenterOfMass(), Vec3(0, 49.5f, 0));
    // A push through the centre of mass moves without turning; the Transform keeps its pose.
    rb->AddForceAtPosition(Vec3(0, 0, 2), rb->worldCenterOfMass(), ForceMode::VelocityChange);
    Steps(3);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-5f);
    EXPECT_NEAR(car->transform().position().y, 50, 1e-4f);
    rb->ResetCenterOfMass();
    EXPECT_NEAR(rb->centerOfMass().x, 3.0f * 8 / 9, 1e-4f);
}

TEST_F(PhysicsRigidbody, WorldGravityChangesReachEveryBodyThatUsesIt) {
    // A body asleep on the ground wakes to the new pull.
    Ground();
    Rigidbody* resting = Box("Resting", Vec3(20, 0.5f, 0), Vec3(1), true)->GetComponent<Rigidbody>();
    Steps(200);
    // If the box were still awake, the movement checked at the end would not show that a gravity
    // change wakes sleepers.
    ASSERT_TRUE(resting->IsSleeping());
    Rigidbody* falling = Floating();
    falling->SetUseGravity(true);
    Rigidbody* floating = Floating(1, Vec3(10, 50, 0));
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    Physics::SetGravity(Vec3(-15, -20, 0));  // sideways beyond what friction holds
    Steps(1);
    EXPECT_NEAR(falling->velocity().y, -20 * kDt, 1e-4f);
    EXPECT_NEAR(falling->velocity().x, -15 * kDt, 1e-4f);
    EXPECT_EQ(floating->velocity(), Vec3(0));
    Steps(20);
    EXPECT_LT(resting->position().x, 19.9f) << "pulled sideways off its sleep";
}

TEST_F(PhysicsRigidbody, ConstantForcePushesEveryStepWhileEnabled) {
    Rigidbody* rb = Floating(2);
    rb->transform().SetRotation(EulerToQuat(Vec3(0, 90, 0)));  // facing +x
    auto* cf = rb->gameObject().AddComponent<ConstantForce>();
    cf->force = Vec3(0, 0, 4);          // world +z
    cf->relativeForce = Vec3(0, 0, 2);  // the body's forward: world +x
    // Fifty steps make one second, so 4 N and 2 N on 2 kg give 2 m/s along z and 1 m/s along x.
    // Neither force turns the body, so its forward stays on +x throughout.
    Steps(50);
    EXPECT_NEAR(rb->velocity().z, 4 / 2.0f * 50 * kDt, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 2 / 2.0f * 50 * kDt, 1e-3f);
    cf->SetEnabled(false);
    const Vec3 v = rb->velocity();
    Steps(10);
    // Exact equality holds because nothing else acts on the body and no force is left over from
    // the last enabled step.
    EXPECT_EQ(rb->velocity(), v);
}

TEST_F(PhysicsRigidbody, BadValuesAreReportedOnceAndReplaced) {
    Rigidbody* rb = Floating();
    rb->SetMass(-5);
    EXPECT_EQ(rb->mass(), 1e-7f);
    rb->SetDrag(std::nanf(""));
    EXPECT_EQ(rb->drag(), 0);
    // 1 + 2 + 256 = 259; only the 2 lies within the accepted bits 2 to 64, so it alone is kept.
    rb->SetConstraints(1 | 2 | 256);
    EXPECT_EQ(rb->constraints(), 2);
    rb->SetVelocity(Vec3(INFINITY, 0, 0));
    EXPECT_EQ(rb->velocity(), Vec3(0));
    const auto lines = st::Log::Lines();
    // One line per bad call, in call order; stopping here on a mismatch keeps the indexing below
    // within bounds.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Rigidbody on \"Crate\": mass -5 is out of range (1e-07 to 1000000000); using 1e-07");
    EXPECT_EQ(lines[1], "Rigidbody on \"Crate\": drag must be a finite number; kept 0");
    EXPECT_EQ(lines[2], "Rigidbody on \"Crate\": constraints 259 has bits other than 2..64; using 2");
    EXPECT_EQ(lines[3], "Rigidbody on \"Crate\": velocity must be finite numbers; kept the old one");
    Steps(2);  // and the body simulates on
    EXPECT_TRUE(std::isfinite(rb->position().x));
}

}  // namespace
}  // namespace st
