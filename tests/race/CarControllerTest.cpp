/*
 * Checks how a car turns swipes into yaw, yaw into sideways drift, and speed into gears, camera
 * shake and a capped velocity. SwipeCar sets up one car with known limits, and MoveAt makes a
 * single control call without running physics, so formulas can be checked to the digit. Where
 * elapsed time matters, a Driver component makes the call on every physics step instead. Yaw and
 * drift are kept on the car and copied to its spline follower. Leaving the road changes gravity,
 * which all bodies share.
 */
#include "race/CarController.h"

#include <limits>

#include "RaceWorld.h"
#include "platform/core/Log.h"

namespace st {
namespace {

// Calls Move or MoveAI every physics step with a steering the test sets.
class Driver : public Component {
public:
    // Set after AddComponent returns; while it is null, FixedUpdate counts steps and drives
    // nothing.
    CarController* car = nullptr;
    float steering = 0, accel = 0;
    bool handbrake = false, ai = false;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        if (!car) return;
        // accel goes in as both throttle and footbrake. A positive value is no brake input, since
        // just the negative part of the footbrake counts.
        if (ai) car->MoveAI(steering, accel, accel, handbrake);
        else car->Move(steering, accel, accel, handbrake);
    }
};

class SwipeCar : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        BuildTrack();
        car = MakeCar("Player", "Player");
        // The expected numbers below rest on these values: a band of 3, a drift factor of 2, a yaw
        // factor of 6, a yaw limit of 10 and a swipe threshold of 0.2.
        car->OffsetXLimit = 3;
        car->OffsetXVar = 2;
        car->OffsetRotationVar = 6;
        car->MaxRotationY = 10;
        car->MinSwipeDist = 0.2f;
        rt->Step();
        rb = car->gameObject().GetComponent<Rigidbody>();
        follower = car->spline.get();
    }
    // One control step at a given speed (mph), straight ahead.
    void MoveAt(float mph, float steering, bool ai = false) {
        // The speed is written to the body because the controller reads it from there. 20 mph
        // becomes 20 / 2.2369 = 8.94 m/s.
        rb->SetVelocity(Vec3(0, 0, mph / CarController::kMphPerMetrePerSecond));
        if (ai) car->MoveAI(steering, 0, 0, false);
        else car->Move(steering, 0, 0, false);
    }
    CarController* car = nullptr;
    Rigidbody* rb = nullptr;
    SplineFollower* follower = nullptr;
};

TEST_F(SwipeCar, SpeedIsTheBodysSpeedInMilesPerHourWhateverTheCapsUnit) {
    car->m_SpeedType = SpeedType::KPH;
    rb->SetVelocity(Vec3(0, 0, 10));
    // 10 m/s times 2.23693629. Had the KPH setting applied to the reading, it would be 36.
    EXPECT_FLOAT_EQ(car->CurrentSpeed(), 22.3693629f);
    EXPECT_EQ(car->m_MaxHandbrakeTorque, 3.4028235e38f);
    EXPECT_TRUE(follower->motion.hasOffset && follower->motion.hasRotationOffset);
}

TEST_F(SwipeCar, ASwipeBuildsYawOnlyFastOnTheRoadAndInsideTheBand) {
    // Expected yaw is OffsetRotationVar / mph * steering * 8.5, so 20 mph with 0.5 gives 6 / 20 *
    // 0.5 * 8.5 = 1.275 degrees. The limits are strict: 15 mph, a steering of 0.2 and an offset of
    // 2.9 towards the swipe each give nothing, while 0.2001 and 2.89 give a full step.
    const struct {
        const char* name;
        float mph, steer, offsetX;
        bool grounded;
        float yaw;  // expected after one step
    } cases[] = {
        {"right swipe", 20, 0.5f, 0, true, 6.0f / 20 * 0.5f * 8.5f},
        {"left swipe", 20, -0.5f, 0, true, -6.0f / 20 * 0.5f * 8.5f},
        {"clamped to 1", 30, 6.7f, 0, true, 6.0f / 30 * 8.5f},
        {"at 15 mph", 15, 0.5f, 0, true, 0},
        {"off the road", 20, 0.5f, 0, false, 0},
        {"at the swipe threshold", 20, 0.2f, 0, true, 0},
        {"just above it", 20, 0.2001f, 0, true, 6.0f / 20 * 0.2001f * 8.5f},
        {"right at limit - 0.1", 20, 0.5f, 2.9f, true, 0},
        {"right just inside", 20, 0.5f, 2.89f, true, 6.0f / 20 * 0.5f * 8.5f},
        {"left at 0.1 - limit", 20, -0.5f, -2.9f, true, 0},
        {"left just inside", 20, -0.5f, -2.89f, true, -6.0f / 20 * 0.5f * 8.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        car->OffsetRotationY = 0;
        // A yaw left here by the previous case would drift the car during the next call and shift
        // the offset under test.
        follower->motion.rotationOffset = Vec3(0);
        car->OffsetX = c.offsetX;
        // Written by hand because no physics step runs between the cases to report contact with
        // the road.
        car->_grounded = c.grounded;
        MoveAt(c.mph, c.steer);
        EXPECT_NEAR(car->OffsetRotationY, c.yaw, 1e-5f);
        EXPECT_NEAR(car->CurrentSteerAngle(), std::clamp(c.steer, -1.0f, 1.0f) * car->m_MaximumSteerAngle, 1e-4f)
            << "the wheels turn whatever the yaw";
        EXPECT_EQ(follower->motion.rotationOffset.y, car->OffsetRotationY);
    }
}

TEST_F(SwipeCar, TheYawLimitIsTestedBeforeTheStep) {
    car->_grounded = true;
    // 9.9 is below the limit of 10, so a whole step of 2.55 is still added and the yaw ends at
    // 12.45. The second call finds it past the limit and adds nothing.
    car->OffsetRotationY = 9.9f;
    MoveAt(20, 1);
    EXPECT_NEAR(car->OffsetRotationY, 9.9f + 6.0f / 20 * 8.5f, 1e-4f) << "one step past the limit";
    MoveAt(20, 1);
    EXPECT_NEAR(car->OffsetRotationY, 9.9f + 6.0f / 20 * 8.5f, 1e-4f) << "and no further";
}

TEST_F(SwipeCar, YawDriftsTheCarWithinTheUnevenBand) {
    // Drift per call is OffsetXVar / mph * yaw / 1.5, here 2 / 20 * 3 / 1.5 = 0.2, so an offset of
    // 1 becomes 1.2. The band is lopsided: to the right it ends at 3.1, to the left at -2.9.
    const struct {
        const char* name;
        float yaw, offsetX;
        bool drifts;
    } cases[] = {
        {"right inside", 3, 1, true},        {"right at limit + 0.1", 3, 3.1f, false},
        {"right past the build band", 3, 3.0f, true},
        {"left inside", -3, -1, true},       {"left at 0.1 - limit", -3, -2.9f, false},
        {"left just inside", -3, -2.89f, true}, {"no yaw", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        car->OffsetRotationY = c.yaw;
        follower->motion.rotationOffset = Vec3(0, c.yaw, 0);  // as the last step left it
        car->OffsetX = c.offsetX;
        car->_grounded = true;
        // Steering 0 builds no new yaw, so a changed offset can come just from the yaw set above.
        MoveAt(20, 0);
        const float expected = c.drifts ? c.offsetX + (2.0f / 20) * (c.yaw / 1.5f) : c.offsetX;
        EXPECT_NEAR(car->OffsetX, expected, 1e-5f);
        EXPECT_EQ(follower->motion.offset.x, car->OffsetX);
    }
    // Standing still with a yaw: no drift, and nothing infinite.
    follower->motion.rotationOffset = Vec3(0, 3, 0);
    car->OffsetX = 0;
    MoveAt(0, 0);
    EXPECT_EQ(car->OffsetX, 0.0f);
}

TEST_F(SwipeCar, AfterTheLastSwipeTheYawReturnsAtThirtyPerSecondFromAfterTheDelay) {
    for (bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI car" : "player's car");
        auto* d = car->gameObject().AddComponent<Driver>();
        d->car = car;
        d->ai = ai;
        car->OffsetRotationY = 8;
        follower->motion.rotationOffset = Vec3(0, 8, 0);
        car->OffsetX = 0;
        rt->Step();
        // The AI car starts to straighten sooner than the player's, after 0.1 s against 0.15 s.
        const float delay = ai ? 0.1f : 0.15f;
        // The yaw is read 0.03 s before the delay ends and again 0.03 s after. Both margins are
        // longer than one physics step of 0.02 s, so step timing can't blur the result.
        rt->StepSeconds(delay - 0.03f);
        EXPECT_EQ(car->OffsetRotationY, 8.0f) << "nothing before the delay";
        rt->StepSeconds(0.06f);
        EXPECT_LT(car->OffsetRotationY, 8.0f);
        const float at = car->OffsetRotationY;
        rt->StepSeconds(0.1f);  // five physics steps: five returns of 0.6
        // 30 degrees per second is 0.6 per physics step. The tolerance lets one step more or fewer
        // fall inside the 0.1 s.
        EXPECT_NEAR(at - car->OffsetRotationY, 3.0f, 0.61f);
        rt->StepSeconds(1);
        // 8 degrees take about 0.27 s to undo, so after a second the yaw must have stopped at
        // exactly 0 and not swung past it.
        EXPECT_EQ(car->OffsetRotationY, 0.0f);
        EXPECT_EQ(follower->motion.rotationOffset.y, 0.0f);
        // Without this the first driver would go on calling Move beside the second one's MoveAI.
        rt->Destroy(d);
        rt->Step();
    }
}

TEST_F(SwipeCar, TheHandbrakeLocksTheRearWheelsAndOtherwiseTheyRunFree) {
    car->Move(0, 0, 0, true);
    // Wheels 2 and 3 are the rear pair; 0 and 1 are at the front.
    for (int i : {2, 3}) EXPECT_EQ(car->m_WheelColliders[static_cast<size_t>(i)]->brakeTorque(), 3.4028235e38f);
    // Footbrake pressed at speed: the drive brakes the front, the handbrake rule frees the rear.
    rb->SetVelocity(Vec3(0, 0, 10));
    car->Move(0, 0, 1, false);
    for (int i : {2, 3}) EXPECT_EQ(car->m_WheelColliders[static_cast<size_t>(i)]->brakeTorque(), 0.0f);
    EXPECT_EQ(car->BrakeInput(), 0.0f) << "only the negative part of the footbrake is a brake input";
    // The sign matters: -1 is a full brake input and brakes the front wheels, while the rear stay
    // free because the handbrake is off.
    car->Move(0, 0, -1, false);
    EXPECT_EQ(car->BrakeInput(), 1.0f);
    EXPECT_GT(car->m_WheelColliders[0]->brakeTorque(), 0.0f);
    EXPECT_EQ(car->m_WheelColliders[3]->brakeTorque(), 0.0f);
    // Locked rear wheels on a moving car stay finite through the physics.
    car->Move(0, 0, 0, true);
    // The locking torque is the largest finite float, so arithmetic on it in the solver could
    // overflow to infinity or NaN. A second of physics would bring that out.
    rt->StepSeconds(1);
    EXPECT_TRUE(std::isfinite(car->CurrentSpeed()));
    EXPECT_TRUE(std::isfinite(car->transform().position().z));
}

TEST_F(SwipeCar, LeavingTheRoadSetsHeavierGravityForEveryBodyAndRejoiningRestoresIt) {
    // The crate hangs far from the road and has nothing to do with the car, which makes it a
    // witness that gravity changes for other bodies as well.
    GameObject* crate = Make("Crate");
    crate->transform().SetPosition(Vec3(40, 20, 0));
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
    auto* d = car->gameObject().AddComponent<Driver>();
    d->car = car;
    // Gives the physics time to report the car's contact with the road before it is taken away.
    rt->StepSeconds(0.3f);
    ASSERT_TRUE(car->_grounded);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    // The car is lifted clear of the road's trigger.
    car->transform().SetPosition(car->transform().position() + Vec3(0, 6, 0));
    rt->StepSeconds(0.1f);
    EXPECT_FALSE(car->_grounded);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -20, 0));
    const float v0 = crate->GetComponent<Rigidbody>()->velocity().y;
    rt->StepSeconds(0.1f);
    // At 20 m/s² a body gains 2 m/s in 0.1 s; at the normal 9.81 it would be about 1, well outside
    // the tolerance.
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().y - v0, -2.0f, 0.25f) << "the crate falls harder too";
    // Falling 6 units at 20 m/s² takes about 0.8 s, so two seconds bring the car back to the road.
    rt->StepSeconds(2);
    EXPECT_TRUE(car->_grounded);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
}

TEST_F(SwipeCar, OnlyLeavingTheLastPieceOfRoadCountsAsLeavingIt) {
    // Body and wheels report their own contacts, and road pieces overlap at their joins.
    GameObject* next = Make("NextStreet");
    next->tag = "Street";
    auto* b = next->AddComponent<BoxCollider>();
    b->SetIsTrigger(true);
    Collider& first = *street->GetComponent<BoxCollider>();
    // Three enters and two exits leave one contact open, so the car still counts as on the road. A
    // plain flag cleared by the first exit would already have switched gravity.
    car->OnTriggerEnter(first);
    car->OnTriggerEnter(first);  // a wheel
    car->OnTriggerEnter(*b);
    car->OnTriggerExit(first);
    car->OnTriggerExit(first);
    EXPECT_TRUE(car->_grounded);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    car->OnTriggerExit(*b);
    EXPECT_FALSE(car->_grounded);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -20, 0));
}

TEST_F(SwipeCar, CameraShakesAboveTenMphAndLeansIntoASwipe) {
    GameObject* cam = Make("Lens");
    auto* vc = cam->AddComponent<VirtualCamera>();
    car->camera = vc;
    car->transposer = vc->GetNoise();
    car->_grounded = true;
    // The shake needs more than 10 mph: 12 gives a gain of 0.25, and exactly 10 sets it back to 0.
    MoveAt(12, 0);
    EXPECT_EQ(vc->GetNoise()->amplitudeGain, 0.25f);
    EXPECT_EQ(vc->GetNoise()->frequencyGain, 0.25f);
    MoveAt(10, 0);
    EXPECT_EQ(vc->GetNoise()->amplitudeGain, 0.0f);
    MoveAt(20, 1);
    EXPECT_NEAR(vc->GetAim()->trackedObjectOffset.x, 2 * 0.02f, 1e-6f);
    for (int i = 0; i < 30; ++i) {
        // Yaw carries the car sideways on each call. Putting it back in the middle keeps it inside
        // the band, so the lean goes on growing by 0.04 a call until it stops at 0.75.
        car->OffsetX = 0;
        MoveAt(20, 1);
    }
    EXPECT_NEAR(vc->GetAim()->trackedObjectOffset.x, 0.75f, 1e-6f);
}

TEST_F(SwipeCar, AnAiCarTurnsByAFixedStepAndSaysSo) {
    car->OffsetRotationY = 0;
    // For an AI car the sign of the steering decides and its size doesn't: 0.001, far below the
    // swipe threshold, still gives the full 6 / 25 * 8.5 = 2.04 degrees.
    MoveAt(25, 0.001f, true);
    EXPECT_NEAR(car->OffsetRotationY, 6.0f / 25 * 8.5f, 1e-5f);
    EXPECT_TRUE(Log::Contains("Right Turn"));
    car->OffsetRotationY = 0;
    MoveAt(20, -5, true);
    EXPECT_EQ(car->OffsetRotationY, 0.0f) << "AI cars turn above 20 mph only";
    MoveAt(21, -5, true);
    EXPECT_LT(car->OffsetRotationY, 0.0f);
    EXPECT_TRUE(Log::Contains("Left Turn"));
    EXPECT_NEAR(car->CurrentSteerAngle(), -5 * car->m_MaximumSteerAngle, 1e-3f) << "unclamped";
}

TEST_F(SwipeCar, GearsAndRevsFollowTheSpeedWithinTheTopSpeed) {
    car->m_Topspeed = 100;
    // Repeated calls at one speed let gear and revs settle before they are read.
    for (int i = 0; i < 200; ++i) MoveAt(55, 0);
    EXPECT_EQ(car->gear(), 2);
    EXPECT_GT(car->Revs(), 0.0f);
    EXPECT_LE(car->Revs(), 1.0f);
    // No physics step follows, so the cap must come from the control call itself, which cuts the
    // body's velocity back.
    MoveAt(150, 0);
    EXPECT_NEAR(car->CurrentSpeed(), 100.0f, 1e-3f) << "capped at the top speed";
}

}  // namespace
}  // namespace st
