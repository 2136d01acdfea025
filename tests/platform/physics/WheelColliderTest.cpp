#include <cfloat>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

namespace st {
namespace {

// A 1000 kg car on four wheels: wheels 0 and 1 at the front (+z), 0 and 2 on the left (-x).
class PhysicsWheels : public test::PhysicsTest {
protected:
    void BuildCar(Vec3 at) {
        car = Make("Car");
        car->transform().SetPosition(at);
        body = car->AddComponent<Rigidbody>();
        body->SetMass(1000);
        auto* shell = car->AddComponent<BoxCollider>();
        shell->SetSize(Vec3(1.6f, 0.5f, 3.6f));
        shell->SetCenter(Vec3(0, 0.1f, 0));  // 0.3 m clear of the ground at rest
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Make("Wheel" + std::to_string(i), car);
            w->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.2f : -1.2f));
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.2f);
            wheels.push_back(wc);
        }
    }
    int Grounded() const {
        int n = 0;
        for (auto* w : wheels) n += w->isGrounded();
        return n;
    }
    void Drive(float torque) {
        for (auto* w : wheels) w->SetMotorTorque(torque);
    }
    void Brake(float torque) {
        for (auto* w : wheels) w->SetBrakeTorque(torque);
    }
    float Speed() const { return glm::length(body->velocity()); }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(PhysicsWheels, CarRestsOnAllFourWheelsAtTheTargetHeight) {
    GameObject* ground = Ground();
    BuildCar(Vec3(0, 0.6f, 0));
    Steps(150);
    EXPECT_EQ(Grounded(), 4);
    // Rest: half the 0.2 m travel out, plus the radius.
    EXPECT_NEAR(car->transform().position().y, 0.1f + 0.35f, 0.01f);
    EXPECT_LT(Speed(), 1e-2f);
    float sprung = 0;
    for (auto* w : wheels) {
        sprung += w->sprungMass();
        EXPECT_NEAR(w->sprungMass(), 250, 1);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(hit.force, 250 * 9.81f, 30);
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.01f) << "the wheel mesh sits on the ground";
    }
    EXPECT_NEAR(sprung, 1000, 1e-2f);
}

TEST_F(PhysicsWheels, LeavesARampEdgeWithNoWheelDownAndLandsAgain) {
    Ground();
    // A ramp 10 m long rising to 2 m, ending at z = 30.
    GameObject* ramp = Box("Ramp", Vec3(0, 1 - 0.5f, 25), Vec3(6, 1, 10.2f), false);
    ramp->transform().SetRotation(EulerToQuat(Vec3(-11.3f, 0, 0)));
    BuildCar(Vec3(0, 0.5f, 0));
    Steps(50);
    ASSERT_EQ(Grounded(), 4);
    Drive(600);
    int airborneSteps = 0, maxAirborneRun = 0, run = 0;
    bool landed = false;
    for (int i = 0; i < 600 && !landed; ++i) {
        Steps(1);
        if (Grounded() == 0) {
            ++airborneSteps;
            maxAirborneRun = std::max(maxAirborneRun, ++run);
        } else {
            run = 0;
            landed = maxAirborneRun > 10 && Grounded() == 4;
        }
        if (car->transform().position().z > 31) Drive(0);
    }
    EXPECT_GT(maxAirborneRun, 10) << "flew off the edge with no wheel touching";
    EXPECT_TRUE(landed) << "and came down on all four";
    EXPECT_GT(car->transform().position().z, 32);
    for (auto* w : wheels) {
        WheelHit hit;
        EXPECT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    }
}

TEST_F(PhysicsWheels, MotorTorqueDrivesForwardAndSpinsTheWheels) {
    Ground();
    BuildCar(Vec3(0, 0.5f, 0));
    Steps(50);
    Drive(300);
    Steps(100);
    EXPECT_GT(body->velocity().z, 3);
    EXPECT_NEAR(body->velocity().x, 0, 0.05f);
    // Rolling with the ground: rpm matches the speed.
    const float expectRpm = body->velocity().z / 0.35f * 60 / (2 * 3.14159265f);
    for (auto* w : wheels) EXPECT_NEAR(w->rpm(), expectRpm, 0.05f * expectRpm);
    Drive(-300);
    Steps(200);
    EXPECT_LT(body->velocity().z, -1) << "negative torque reverses";
}

TEST_F(PhysicsWheels, SteeringTurnsTheCarRight) {
    Ground();
    BuildCar(Vec3(0, 0.5f, 0));
    Steps(50);
    Drive(300);
    wheels[0]->SetSteerAngle(20);
    wheels[1]->SetSteerAngle(20);
    Steps(150);
    const Vec3 fwd = car->transform().forward();
    EXPECT_GT(fwd.x, 0.3f) << "heading swung toward +x";
    EXPECT_GT(car->transform().position().x, 1);
}

TEST_F(PhysicsWheels, BrakeTorqueStopsARollingCar) {
    for (float brake : {0.0f, 1500.0f, FLT_MAX}) {
        SCOPED_TRACE(brake);
        rt->NewScene("brake");
        wheels.clear();
        Ground();
        BuildCar(Vec3(0, 0.45f, 0));
        Steps(30);
        body->SetVelocity(Vec3(0, 0, 12));
        Steps(10);  // the wheels pick up the roll
        Brake(brake);
        Steps(150);
        if (brake == 0) {
            EXPECT_GT(Speed(), 10) << "rolls on freely";
        } else {
            EXPECT_LT(Speed(), 0.05f);
            for (auto* w : wheels) EXPECT_NEAR(w->rpm(), 0, 0.5f);
        }
        EXPECT_TRUE(std::isfinite(car->transform().position().z));
    }
}

TEST_F(PhysicsWheels, SlipIsNegativeUnderWheelspinAndPositiveWhileLockedUp) {
    Ground();
    BuildCar(Vec3(0, 0.45f, 0));
    Steps(30);
    Drive(4000);  // far beyond what the tyres can put down
    Steps(3);
    WheelHit hit;
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, -0.5f);
    EXPECT_GT(wheels[2]->rpm(), body->velocity().z / 0.35f * 60 / (2 * 3.14159265f) * 1.5f)
        << "spinning faster than rolling";
    Drive(0);
    body->SetVelocity(Vec3(0, 0, 15));
    Steps(10);
    Brake(FLT_MAX);
    Steps(2);
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.5f);
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-3f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1, 1e-3f) << "sideways points to the car's right";
}

// What the car's shell touches (its wheels never collide).
class ShellContacts : public Component {
public:
    bool touched = false;
    void OnCollisionEnter(const Collision&) override { touched = true; }
    void OnCollisionStay(const Collision&) override { touched = true; }
    bool wantsFrameCalls() const override { return false; }
};

// Dropped flat onto the ground at 9 m/s (a jump's hard landing): the damper works from the
// first touch and on past full travel, so the shell stays clear of the ground and the car is
// caught, not thrown back up.
TEST_F(PhysicsWheels, AHardLandingIsCaughtBeforeTheShellHits) {
    Ground();
    BuildCar(Vec3(0, 0.45f + 81 / (2 * 9.81f), 0));
    auto* shell = car->AddComponent<ShellContacts>();
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        landed = landed || Grounded() > 0;
        if (landed) highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_FALSE(shell->touched);
    EXPECT_LT(highest, 1.0f);
    EXPECT_NEAR(car->transform().position().y, 0.45f, 0.02f) << "at rest on its wheels again";
}

// Pressed down with three times its weight (what a loop's curve asks of a fast car): the bump
// stops hold the shell off the ground where the spring has run out of travel; without them it
// sinks onto its shell.
TEST_F(PhysicsWheels, BumpStopsHoldTheShellOffTheGroundUnderALoopsPull) {
    for (const float bumpStop : {0.05f, 0.0f}) {
        SCOPED_TRACE(bumpStop);
        rt->NewScene("pull");
        wheels.clear();
        Ground();
        BuildCar(Vec3(0, 0.45f, 0));
        for (auto* w : wheels) w->SetBumpStop(bumpStop);
        Steps(25);
        auto* shell = car->AddComponent<ShellContacts>();
        for (int i = 0; i < 50; ++i) {
            body->AddForce(Vec3(0, -3 * 1000 * 9.81f, 0));
            Steps(1);
        }
        EXPECT_EQ(shell->touched, bumpStop == 0);
        EXPECT_EQ(Grounded(), 4);
    }
}

TEST_F(PhysicsWheels, ADisabledWheelExertsNothing) {
    Ground();
    BuildCar(Vec3(0, 0.5f, 0));
    Steps(50);
    for (auto* w : wheels) w->SetEnabled(false);
    EXPECT_EQ(Grounded(), 0);
    Steps(60);
    EXPECT_EQ(Grounded(), 0);
    EXPECT_NEAR(car->transform().position().y, 0.15f, 0.02f) << "down on its own shell";
    for (auto* w : wheels) w->SetEnabled(true);
    Steps(60);
    EXPECT_EQ(Grounded(), 4);
    EXPECT_NEAR(car->transform().position().y, 0.45f, 0.02f);
}

TEST_F(PhysicsWheels, SprungMassesFollowTheMassAndCentreOfMass) {
    Ground();
    BuildCar(Vec3(0, 0.5f, 0));
    Steps(2);
    body->SetCenterOfMass(Vec3(0, 0, 0.6f));  // half way to the front axle
    body->SetMass(2000);
    wheels[0]->ResetSprungMasses();
    float front = wheels[0]->sprungMass() + wheels[1]->sprungMass();
    float rear = wheels[2]->sprungMass() + wheels[3]->sprungMass();
    EXPECT_NEAR(front + rear, 2000, 1e-2f);
    EXPECT_NEAR(front, 1500, 1) << "three quarters on the front axle";
    EXPECT_NEAR(wheels[0]->sprungMass(), wheels[1]->sprungMass(), 1e-2f);
    // Settled, the car sits level again: each wheel carries what it was given.
    Steps(150);
    EXPECT_NEAR(car->transform().forward().y, 0, 0.01f);
    EXPECT_NEAR(car->transform().position().y, 0.45f, 0.01f);
}

}  // namespace
}  // namespace st
