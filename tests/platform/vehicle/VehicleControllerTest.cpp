// Gearbox, reverse, resets, wheels and the other operations the game relies on.
#include <cmath>
#include <vector>

#include "VehicleFixture.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/DrivingButtons.h"

namespace st {
namespace {
using test::VehicleTest;
using W = VehicleController::Wheel;

// Signed speed along the car's nose, negative when it rolls backwards. It reads the body rather
// than currentSpeed, so a test can tell the two directions apart.
float Forward(const VehicleController* car) { return glm::dot(car->body()->velocity(), car->transform().forward()); }

// Compares the gear before and after each step, which catches a skipped gear as well as a hook
// that is missed, late or called twice.
TEST_F(VehicleTest, GearsGoUpWithTheHookCalledOncePerChange) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    int calls = 0, changes = 0, top = 1, ups = 0;
    car->onGearChange = [&] { ++calls; };
    Seconds(1);
    // Taken after the car has settled, so anything that happens while it drops onto its wheels is
    // not counted.
    int last = car->gear();
    // Full gas for 12 s, then hard braking down to walking pace.
    for (int i = 0; i < 50 * 20 && (i < 50 * 12 || car->currentSpeed > 8); ++i) {
        // At 50 steps a second the first 600 steps are gas. Braking then lasts until the speed is
        // 8 or less, or until 20 s have passed in all.
        if (i < 50 * 12) car->gasInput = 1;
        else car->brakeInput = 1;
        Steps(1);
        if (car->gear() != last) {
            // Holds in both directions: braking may not jump from a high gear straight to first
            // either.
            EXPECT_EQ(std::abs(car->gear() - last), 1) << "one gear at a time";
            if (i < 50 * 12) {
                EXPECT_GT(car->gear(), last) << "full gas only shifts up";
                ++ups;
            }
            ++changes;
            last = car->gear();
        }
        // An assertion that ends the test, because one miscount would make every later step fail
        // as well.
        ASSERT_EQ(calls, changes) << "the hook runs once, in the step of the change";
        top = std::max(top, car->gear());
    }
    EXPECT_GE(ups, 3);
    EXPECT_GE(top, 4);
    // Second gear is still allowed, since the loop ends while the car is rolling.
    EXPECT_LE(car->gear(), 2) << "braking comes back down the box";
}

// Goes through refused, allowed and refused again while rolling back. The hook is asked on each
// step, so an answer must take effect without releasing the brake.
TEST_F(VehicleTest, ReversesOnlyWhileTheHookAllows) {
    Ground();
    bool allow = false;
    int asked = 0;
    // The hook belongs to the class, not to one car, so it answers for every VehicleController in
    // the world.
    VehicleController::canReverse = [&] {
        ++asked;
        return allow;
    };
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    Seconds(1);

    // Held brake at a standstill, hook says no: the car stays put.
    for (int i = 0; i < 100; ++i) {
        // Written before every step, because an input set from outside holds for one frame.
        car->brakeInput = 1;
        Steps(1);
    }
    EXPECT_GT(asked, 90) << "read every step";
    // Allows a slight roll on the springs, but no drive backwards.
    EXPECT_GT(Forward(car), -0.3f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_GE(car->gear(), 1);

    // Allowed: it backs away, in reverse.
    allow = true;
    for (int i = 0; i < 100; ++i) {
        car->brakeInput = 1;
        Steps(1);
    }
    EXPECT_LT(Forward(car), -3.0f);
    EXPECT_EQ(car->direction, -1);
    EXPECT_EQ(car->gear(), -1);

    // Taken back while reversing: no more drive backwards, the held brake stops the car.
    allow = false;
    // One step is enough to leave reverse, even though the car is still rolling backwards.
    Steps(1);
    EXPECT_EQ(car->direction, 1);
    for (int i = 0; i < 100; ++i) {
        car->brakeInput = 1;
        Steps(1);
    }
    // Two seconds of held brake must cancel a backward roll of more than 3 m/s, so here the pedal
    // works as a brake and not as reverse gas.
    EXPECT_NEAR(Forward(car), 0, 0.3f);
}

// With no hook set, autoReverse alone decides whether a held brake turns into reverse.
TEST_F(VehicleTest, ReverseRulesWithoutTheGamesHook) {
    struct Case {
        bool autoReverse;
        bool backsAway;
    };
    Ground();
    int n = 0;
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.autoReverse);
        ++n;
        // The cars get their own names and start 50 m apart, so the second does not meet the
        // first.
        VehicleController* car = Car(Vec3(static_cast<float>(n) * 50, 0.1f, -400), 0, "Car" + std::to_string(n));
        car->autoReverse = c.autoReverse;
        Seconds(1);
        for (int i = 0; i < 100; ++i) {
            car->brakeInput = 1;
            Steps(1);
        }
        // Compares two truth values, so the car with autoReverse off fails if it backs away and
        // the other fails if it does not.
        EXPECT_EQ(Forward(car) < -2.0f, c.backsAway);
        // The margin of 1 leaves room for a small overshoot of the reverse limit.
        EXPECT_LE(car->currentSpeed, car->maxReverseSpeed + 1);
        // Gas at a standstill (or rolling back) takes it out of reverse again.
        for (int i = 0; i < 150; ++i) {
            // Three seconds: the reversing car has to stop its backward roll first and still gain
            // forward speed.
            car->gasInput = 1;
            Steps(1);
        }
        EXPECT_EQ(car->direction, 1);
        EXPECT_GT(Forward(car), 3.0f);
        car->gameObject().SetActive(false);
    }
}

TEST_F(VehicleTest, SpeedNeverPassesTheCap) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    car->maxSpeed = 50;
    Seconds(1);
    float fastest = 0;
    for (int i = 0; i < 50 * 8; ++i) {
        car->gasInput = 1;
        Steps(1);
        // Tracks the highest speed of the whole run, since a brief overshoot could be gone by the
        // end.
        fastest = std::max(fastest, car->currentSpeed);
    }
    EXPECT_LE(fastest, 50.5f);
    // Without this lower bound, a car that barely moved would pass the test for the cap.
    EXPECT_GT(fastest, 48.0f);
    car->maxSpeed = 880;  // what the game sets while nitro burns: the cap lifts at once
    for (int i = 0; i < 50; ++i) {
        car->gasInput = 1;
        Steps(1);
    }
    // One second of gas must carry it clearly past the old cap of 50, so nothing of that limit may
    // linger.
    EXPECT_GT(car->currentSpeed, 60);
}

// Two cars get the same start and one second of full gas, with torque as the only difference.
TEST_F(VehicleTest, EngineTorqueScalesAcceleration) {
    Ground();
    float gained[2];
    const float torques[] = {150, 300};
    for (int k = 0; k < 2; ++k) {
        VehicleController* car = Car(Vec3(k * 50.0f, 0.1f, -400), 0, "Car" + std::to_string(k));
        // Lets the car settle on its wheels first, so the measured second is spent driving and not
        // dropping.
        Seconds(1);
        car->engineTorque = torques[k];
        for (int i = 0; i < 50; ++i) {
            car->gasInput = 1;
            Steps(1);
        }
        gained[k] = car->currentSpeed;
        // Taken out of the way before the next car is made.
        car->gameObject().SetActive(false);
    }
    // Twice the torque has to give more than 1.6 times the speed. A full factor of 2 is not asked
    // for, which leaves room for losses.
    EXPECT_GT(gained[1], gained[0] * 1.6f);
}

// A car left on its roof, on its side, or upright; at rest or still sliding.
class VehicleOverturnTest : public VehicleTest {
protected:
    // Put down just clear of the ground, so it settles where it was put.
    VehicleController* Lying(float rollDegrees) {
        // The starting height depends on which side faces down. Too low would start the car inside
        // the ground and throw it out; too high would let it bounce or roll over.
        const float height = rollDegrees == 0 ? 0.05f : rollDegrees == 180 ? 0.86f : 0.9f;
        VehicleController* car = Car(Vec3(0, height, 0), 40);
        car->transform().SetRotation(EulerToQuat(Vec3(0, 40, rollDegrees)));
        // Two seconds to come to rest, which also run the overturned timer that another test
        // reads.
        Seconds(2);
        return car;
    }
};

// A reset needs both conditions, overturned and nearly stopped. The cases break one at a time.
TEST_F(VehicleOverturnTest, ResetIfOverturnedRightsOnlyAnOverturnedCarThatHasNearlyStopped) {
    struct Case {
        const char* what;
        float roll;
        float push;  // m/s along +x just before the reset
        bool righted;
    };
    const Case cases[] = {
        {"upright at rest", 0, 0, false},
        {"on its roof at rest", 180, 0, true},
        {"on its side at rest", 90, 0, true},
        {"on its roof, sliding", 180, 6, false},
    };
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleController* car = Lying(c.roll);
        EXPECT_EQ(car->isOverturned(), c.roll != 0);
        // Pushed after the car has settled, because friction would have used up the speed during
        // the wait.
        if (c.push > 0) car->body()->SetVelocity(Vec3(c.push, 0, 0));
        const Vec3 before = car->transform().position();
        car->ResetIfOverturned();
        const Vec3 after = car->transform().position();
        if (c.righted) {
            // Checked before any step, so the lift of 3 m is seen before gravity acts.
            EXPECT_NEAR(after.y, before.y + 3, 1e-3f);
            EXPECT_GT(Up(car).y, 0.9999f);
            // Time to fall those 3 m and settle, which shows that the reset leaves a car that can
            // stand.
            Seconds(2);
            EXPECT_EQ(Grounded(car), 4);
            EXPECT_FALSE(car->isOverturned());
        } else {
            // Exact equality: a refused reset must not nudge the car at all.
            EXPECT_EQ(after, before);
        }
        // Each case uses the same spot, so the old car has to go before the next is put down.
        car->gameObject().SetActive(false);
    }
}

TEST_F(VehicleOverturnTest, TheTimerCountsWhileOverturnedAndTheUprightResetsRestartIt) {
    Ground();
    VehicleController* car = Lying(180);
    // Lying lets two seconds pass with the car on its roof. The tolerance covers the moments
    // before the car counts as overturned.
    EXPECT_NEAR(car->overturnedTime, 2.0f, 0.3f);
    car->ResetUprightNow();
    EXPECT_EQ(car->overturnedTime, 0);
    // The car now drops onto its wheels, and the timer must not start again on the way.
    Seconds(2);
    EXPECT_EQ(car->overturnedTime, 0);

    // With an automatic reset set, a car left on its roof rights itself.
    car->autoResetDelay = 1.5f;
    // Back on its roof with the timer at 0, so the automatic delay is counted in full.
    car->transform().SetPositionAndRotation(Vec3(0, 0.9f, 0), EulerToQuat(Vec3(0, 40, 180)));
    // One second is short of the 1.5 s delay, so nothing may have happened yet.
    Seconds(1);
    EXPECT_TRUE(car->isOverturned());
    // Three seconds in total, enough for the delay and for landing upright.
    Seconds(2);
    EXPECT_FALSE(car->isOverturned());
    EXPECT_GT(Up(car).y, 0.99f);
}

// Both resets level the car and stop it dead, and differ only in how far they move it: from (10,
// 4, 20) to (10, 7, 20) or to (15, 9, 25).
TEST_F(VehicleTest, UprightResetsKeepOnlyTheHeadingAndMoveTheCar) {
    struct Case {
        const char* what;
        bool shifted;
        Vec3 offset;
    };
    Ground();
    for (const Case c : {Case{"now", false, Vec3(0, 3, 0)}, Case{"shifted", true, Vec3(5, 5, 5)}}) {
        SCOPED_TRACE(c.what);
        VehicleController* car = Car(Vec3(10, 2, 20), 0, c.what);
        Steps(1);
        const Vec3 at(10, 4, 20);
        // All three angles are set, so a reset that kept any pitch or roll would show up.
        car->transform().SetPositionAndRotation(at, EulerToQuat(Vec3(35, 70, 120)));  // pitch, heading 70, roll
        car->body()->SetVelocity(Vec3(3, -2, 8));
        car->body()->SetAngularVelocity(Vec3(1, 2, 3));
        car->overturnedTime = 4;
        c.shifted ? car->ResetUprightShifted() : car->ResetUprightNow();
        const Vec3 p = car->transform().position();
        // Read without a step in between, so neither gravity nor leftover speed has changed the
        // position.
        EXPECT_NEAR(glm::length(p - (at + c.offset)), 0, 1e-3f);
        const Vec3 fwd = car->transform().forward();
        // The forward direction of heading 70 alone, with pitch and roll left out.
        const Vec3 expected = EulerToQuat(Vec3(0, 70, 0)) * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(fwd - expected), 0, 1e-3f) << "heading 70, level";
        EXPECT_NEAR(Up(car).y, 1, 1e-4f);
        // Speed has to be cleared as well, or the righted car would fly on and spin as it did
        // before.
        EXPECT_EQ(car->body()->velocity(), Vec3(0));
        EXPECT_EQ(car->body()->angularVelocity(), Vec3(0));
        EXPECT_EQ(car->overturnedTime, 0);
        car->gameObject().SetActive(false);
    }
}

TEST_F(VehicleTest, ACarStandingOnItsNoseKeepsTheHeadingItWasFacing) {
    Ground();
    VehicleController* car = Car(Vec3(0, 3, 0));
    Steps(1);
    // Nose straight down after facing +x: the roof faces +x.
    car->transform().SetRotation(EulerToQuat(Vec3(90, 90, 0)));
    // Makes sure of the awkward pose: with the nose straight down, the forward direction has
    // almost no horizontal part to take a heading from.
    ASSERT_LT(car->transform().forward().y, -0.99f);
    car->ResetUprightNow();
    // The heading has to come from another axis. The roof points where the nose did before the car
    // tipped over, so +x is expected.
    EXPECT_NEAR(glm::length(car->transform().forward() - Vec3(1, 0, 0)), 0, 1e-3f);
}

// Switches off the driven pair, then all four wheels, then brings them back, and watches the car's
// height, contacts and speed.
TEST_F(VehicleTest, ADisabledWheelExertsNothing) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, 0));
    car->driveType = DriveType::RearWheels;
    Seconds(1);
    // Ride height on all four wheels, used below to measure how far the car sinks and whether it
    // comes back up.
    const float restY = car->transform().position().y;
    // World height of a point on the car's centre line, z metres ahead of its origin. Comparing
    // both axles shows the tilt.
    const auto height = [&](float z) { return car->transform().TransformPoint(Vec3(0, 0, z)).y; };
    // The car must start level, or the drop of the tail below would mean nothing.
    ASSERT_NEAR(height(-kWheelZ), height(kWheelZ), 0.02f);

    // Rear pair off: the tail drops onto the shell and the rear-driven car goes nowhere.
    car->rearLeftWheel->SetEnabled(false);
    car->rearRightWheel->SetEnabled(false);
    for (int i = 0; i < 100; ++i) {
        car->gasInput = 1;
        Steps(1);
    }
    EXPECT_FALSE(car->isGrounded(W::RearLeft));
    EXPECT_FALSE(car->isGrounded(W::RearRight));
    // The front pair still carries the car: switching off one axle must not affect the other.
    EXPECT_EQ(car->groundedWheels, 2);
    EXPECT_LT(height(-kWheelZ), height(kWheelZ) - 0.1f);
    // The front wheels roll freely, so with the driven pair off, two seconds of gas lead nowhere.
    EXPECT_LT(car->currentSpeed, 1);

    // All four off: the car sits on its shell; gas and steering move nothing.
    car->frontLeftWheel->SetEnabled(false);
    car->frontRightWheel->SetEnabled(false);
    // All four wheels are now driven, so a standstill can only come from their being off, not from
    // the choice of axle.
    car->driveType = DriveType::AllWheels;
    for (int i = 0; i < 100; ++i) {
        car->gasInput = 1;
        car->steerInput = 1;
        Steps(1);
    }
    EXPECT_EQ(Grounded(car), 0);
    EXPECT_LT(car->currentSpeed, 0.5f);
    // More than 20 cm below its ride height, so the shell rests on the ground and no spring still
    // holds it up.
    EXPECT_LT(car->transform().position().y, restY - 0.2f);

    // Back on: it stands on its wheels again and drives.
    for (W w : {W::FrontLeft, W::FrontRight, W::RearLeft, W::RearRight}) car->wheel(w)->SetEnabled(true);
    Seconds(2);
    EXPECT_EQ(Grounded(car), 4);
    // Within 2 cm of the first ride height, so the springs come back without having kept any old
    // state.
    EXPECT_NEAR(car->transform().position().y, restY, 0.02f);
    for (int i = 0; i < 50; ++i) {
        car->gasInput = 1;
        Steps(1);
    }
    EXPECT_GT(car->currentSpeed, 20);
}

TEST_F(VehicleTest, AMassOverrideHoldsTheBodyAtThatMass) {
    Ground();
    VehicleController* plain = Car(Vec3(0, 0.1f, 0), 0, "Plain");
    VehicleController* heavy = Car(Vec3(20, 0.1f, 0), 0, "Heavy");
    heavy->massOverride = 1350;
    // The override is applied while stepping, not when it is set.
    Steps(2);
    // The car without an override keeps the mass it was built with, so the setting does not leak
    // from one car to another.
    EXPECT_EQ(plain->body()->mass(), 1300);
    EXPECT_EQ(heavy->body()->mass(), 1350);
    heavy->body()->SetMass(900);  // whatever else sets it, the next step puts it back
    Steps(1);
    EXPECT_EQ(heavy->body()->mass(), 1350);
}

TEST_F(VehicleTest, TheGamesWritesHoldAgainstTheButtonsForAFrame) {
    Ground();
    // Without this refusal, the held brake below could turn into reverse and move the car.
    VehicleController::canReverse = [] { return false; };  // as in the game, outside a brake pulse
    auto* buttons = Make("Buttons")->AddComponent<DrivingButtons>();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    Seconds(1);
    buttons->gasPressed = true;
    // The game holds the car braking every frame: the pressed gas button does not move it.
    for (int i = 0; i < 50; ++i) {
        // Writing 0 has to count as a write. If it were taken for no input, the pressed gas button
        // would win.
        car->gasInput = 0;
        car->brakeInput = 1;
        car->steerInput = -1;
        Steps(1);
    }
    EXPECT_LT(car->currentSpeed, 1);
    EXPECT_EQ(car->steerInput, -1);
    // Once the game stops writing, the buttons drive it (the gas ramps to 1).
    Steps(1);
    // One step after the last write, brake and steering already come from the buttons, so a write
    // does not linger.
    EXPECT_EQ(car->brakeInput, buttons->brakeInput);
    EXPECT_EQ(car->steerInput, 0);
    // The gas climbs by 0.1 a step, so 20 steps are more than enough to reach 1.
    Steps(20);
    EXPECT_EQ(car->gasInput, 1);
    EXPECT_GT(car->currentSpeed, 10);
}

// Feeds the car out-of-range and NaN values, first with a negative torque and then with a normal
// one.
TEST_F(VehicleTest, NonsenseInputsAreClampedNotFollowed) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    Seconds(1);
    for (int i = 0; i < 50; ++i) {
        car->gasInput = 25;
        car->steerInput = std::nanf("");
        car->engineTorque = -300;  // the game's own value gone wrong: no drive, no crash
        Steps(1);
    }
    // A negative torque must not drive the car backwards either, since currentSpeed stays near
    // zero.
    EXPECT_LT(car->currentSpeed, 1);
    car->engineTorque = 420;
    for (int i = 0; i < 50; ++i) {
        car->gasInput = 25;
        car->steerInput = std::nanf("");
        Steps(1);
    }
    // The same bad pedal and steering values with a sound torque: the car still has to drive off.
    EXPECT_GT(car->currentSpeed, 20);
    // A NaN that reached the physics would spread into the position and stay there.
    EXPECT_TRUE(std::isfinite(car->transform().position().x));
    EXPECT_NEAR(car->transform().position().x, 0, 0.05f) << "NaN steer reads as straight";
}

TEST_F(VehicleTest, WheelModelsFollowTheWheels) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, 0));
    GameObject* model = Make("Tyre", &car->gameObject());
    // Models pair with wheels by index, and the first entry belongs to the front left wheel. A
    // list shorter than four is accepted.
    car->wheelModels = {Ref<Transform>(&model->transform())};
    Seconds(1);
    Vec3 p;
    Quat q;
    // The pose includes spring travel and is in world space, so the model must match it even
    // though it is a child of the car.
    car->frontLeftWheel->GetWorldPose(p, q);
    EXPECT_NEAR(glm::length(model->transform().position() - p), 0, 1e-4f);
    EXPECT_LT(p.y, car->frontLeftWheel->transform().position().y) << "hangs on its spring";
}

// One object has a body but no wheels, the other has no body at all. Both must survive being
// driven and reset.
TEST_F(VehicleTest, ACarMissingPartsSaysSoOnceAndRunsWithWhatItHas) {
    Ground();
    GameObject* bare = Make("Bare");
    bare->AddComponent<Rigidbody>()->SetMass(100);
    auto* noWheels = bare->AddComponent<VehicleController>();
    auto* noBody = Make("NoBody")->AddComponent<VehicleController>();
    // Fifty steps with gas give a warning repeated on each step ample chance to show up in the
    // counts below.
    for (int i = 0; i < 50; ++i) {
        noWheels->gasInput = 1;
        noBody->gasInput = 1;
        Steps(1);
    }
    EXPECT_EQ(Log::Count("VehicleController on \"Bare\": found 0 of its 4 wheels; the missing ones do nothing"), 1u);
    EXPECT_EQ(Log::Count("VehicleController on \"NoBody\": there is no Rigidbody on its object; it drives nothing"), 1u);
    EXPECT_EQ(noWheels->groundedWheels, 0);
    // Nothing is compared here: the resets have to cope with the missing parts and return.
    noWheels->ResetIfOverturned();
    noBody->ResetUprightNow();
    // A car with all its parts says nothing.
    Car(Vec3(0, 0.1f, 50));
    Steps(1);
    // Only the start of the message is given, so a complaint of any kind about this car would be
    // counted.
    EXPECT_EQ(Log::Count("VehicleController on \"Car\""), 0u);
}

}  // namespace
}  // namespace st
