// The feel targets of the player's car, in simulated time on the reference test car.
#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"

namespace st {
namespace {
using test::VehicleTest;

// Degrees between the car's nose and its path over the ground.
float SlideDegrees(const VehicleController* car) {
    // Height is dropped from both vectors, so climbing or pitching does not count as sliding.
    // Below 1 m/s the path has no useful direction, and normalizing a zero vector would give NaN,
    // so the result is 0.
    Vec3 v = car->body()->velocity();
    Vec3 f = car->transform().forward();
    v.y = f.y = 0;
    if (glm::length(v) < 1) return 0;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN. The
    // angle has no sign: a slide to either side reads the same, and rolling straight backwards
    // reads 180.
    return std::acos(std::clamp(glm::dot(glm::normalize(v), glm::normalize(f)), -1.0f, 1.0f)) * 57.2958f;
}

// Holds a speed with the gas pedal alone.
void Cruise(VehicleController* car, float kmh) { car->gasInput = car->currentSpeed < kmh ? 1.0f : 0.0f; }

TEST_F(VehicleTest, FullGasFromRestPasses100KmhWithinFiveSeconds) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    Seconds(1);  // settle on the springs
    ASSERT_LT(car->currentSpeed, 1.0f);
    int steps = 0;
    // The cap of 500 steps is 10 simulated seconds. A car that never gets to 100 then fails the
    // upper bound below instead of hanging the test.
    while (car->currentSpeed < 100 && steps < 50 * 10) {
        car->gasInput = 1;
        Steps(1);
        ++steps;
    }
    const float seconds = static_cast<float>(steps) / 50.0f;
    EXPECT_LE(seconds, 5.0f);
    EXPECT_GT(seconds, 2.5f) << "faster than an arcade car should launch";
    EXPECT_GE(car->gear(), 2);
    EXPECT_EQ(car->direction, 1);
    EXPECT_EQ(Grounded(car), 4);
    RecordProperty("seconds_to_100", std::to_string(seconds));
}

TEST_F(VehicleTest, FullSteerAt60NeverRollsTheCar) {
    Ground();
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        VehicleController* car = Car(Vec3(steer * 200, 0.1f, -400), 0, steer > 0 ? "Right" : "Left");
        Seconds(1);
        while (car->currentSpeed < 60) {
            car->gasInput = 1;
            Steps(1);
        }
        float lowestUp = 1, turned = 0, sideways = 0;
        int fewestGrounded = 4;
        for (int i = 0; i < 50 * 8; ++i) {
            Cruise(car, 60);
            car->steerInput = steer;
            Steps(1);
            lowestUp = std::min(lowestUp, Up(car).y);
            fewestGrounded = std::min(fewestGrounded, Grounded(car));
            const float yawRate = car->body()->angularVelocity().y;
            // Yaw rate times the 0.02 s step adds up to the angle turned, in radians. A right turn
            // is positive, so multiplying by steer lets one check serve both directions.
            turned += yawRate * 0.02f;
            // Sideways acceleration is yaw rate times speed in m/s, here in g. The first 2 s are
            // left out while the turn builds up, and dividing by 300 averages steps 100 to 399. At
            // 60 km/h, or 16.7 m/s, a yaw rate of 0.5 rad/s gives about 0.85 g.
            if (i >= 100) sideways += std::fabs(yawRate) * car->currentSpeed / 3.6f / 9.81f / 300.0f;
        }
        EXPECT_GT(lowestUp, 0.97f);  // under 15 degrees of lean
        EXPECT_GE(fewestGrounded, 3);
        EXPECT_GT(turned * steer, 0) << "toward the steer";
        // Steering narrows with speed so the tyres bite instead of scrubbing: near 1 g.
        EXPECT_GT(sideways, 0.85f) << "cornering at " << sideways << " g";
        RecordProperty(steer > 0 ? "g_right" : "g_left", std::to_string(sideways));
        car->gameObject().SetActive(false);
    }
}

TEST_F(VehicleTest, TwelveDegreeRampAt120GivesAFlightOfOverASecondAndAnUprightLanding) {
    Ground();
    const float rampStart = 0, rampLength = 14;
    Ramp(12, rampLength, rampStart);
    VehicleController* car = Car(Vec3(0, 0.1f, -200));
    Seconds(1);
    // Run up at 120, off the pedal on the ramp.
    while (car->transform().position().z < rampStart - 2) {
        Cruise(car, 120);
        Steps(1);
    }
    EXPECT_NEAR(car->currentSpeed, 120, 4);
    // -1 means no landing yet. The first touchdown sets stepsAfterLanding to 0 and the same step
    // raises it to 1, so the loop ends 2 s after the landing, when the car should have settled for
    // the final checks.
    int airSteps = 0, longest = 0, stepsAfterLanding = -1;
    float worstTiltAtTouch = 1;
    bool flying = false;
    for (int i = 0; i < 50 * 8 && stepsAfterLanding < 100; ++i) {
        car->gasInput = 0;
        Steps(1);
        const int g = Grounded(car);
        // Losing contact before the foot of the ramp is not a flight. A flight enters longest only
        // at touchdown, and later bounces leave the recorded tilt alone.
        if (g == 0 && car->transform().position().z > rampStart) {
            flying = true;
            ++airSteps;
        } else if (flying) {
            flying = false;
            longest = std::max(longest, airSteps);
            airSteps = 0;
            if (stepsAfterLanding < 0) {
                stepsAfterLanding = 0;
                worstTiltAtTouch = Up(car).y;
            }
        }
        if (stepsAfterLanding >= 0) ++stepsAfterLanding;
    }
    ASSERT_GE(stepsAfterLanding, 100) << "never landed";
    EXPECT_GE(longest, 50) << "flight of " << longest / 50.0f << " s";
    EXPECT_GT(worstTiltAtTouch, 0.97f) << "touched down tilted";
    EXPECT_EQ(Grounded(car), 4);
    EXPECT_GT(Up(car).y, 0.99f);
    EXPECT_GT(car->currentSpeed, 50) << "the landing should not stop the car";
    RecordProperty("flight_seconds", std::to_string(longest / 50.0f));
}

TEST_F(VehicleTest, HandBrakeThrowsTheCarIntoADriftItComesOutOf) {
    // The cars start at z = -1000, past the edge of the default ground, which ends at -500.
    Ground(3000);
    int n = 0;
    for (float kmh : {50.0f, 120.0f}) {
        SCOPED_TRACE(kmh);
        ++n;
        VehicleController* car = Car(Vec3(n * 300.0f, 0.1f, -1000), 0, "Car" + std::to_string(n));
        Seconds(1);
        while (car->currentSpeed < kmh) {
            car->gasInput = 1;
            Steps(1);
        }
        // 0.6 s of hand brake with full lock, then full gas and lock for 2.4 s.
        float widest = 0;
        for (int i = 0; i < 50 * 3; ++i) {
            car->gasInput = 1;
            car->steerInput = 1;
            car->handbrakeInput = i < 30 ? 1.0f : 0.0f;
            Steps(1);
            widest = std::max(widest, SlideDegrees(car));
            ASSERT_GT(Up(car).y, 0.95f);
        }
        EXPECT_GT(widest, 25.0f) << "no drift";
        EXPECT_LT(widest, 60.0f) << "a spin, not a drift";
        EXPECT_GT(car->currentSpeed, kmh * 0.5f);
        for (int i = 0; i < 50 * 2; ++i) {
            Cruise(car, 60);
            Steps(1);
        }
        EXPECT_LT(SlideDegrees(car), 5.0f) << "it should straighten up with the wheel straight";
        car->gameObject().SetActive(false);
    }
}

TEST_F(VehicleTest, AKickUnderOneSideRollsTheCarButItLandsOnItsWheels) {
    Ground(3000);
    int n = 0;
    for (float kmh : {100.0f, 120.0f, 140.0f})
        for (float degrees : {10.0f, 15.0f}) {
            SCOPED_TRACE(std::to_string(kmh) + " km/h, " + std::to_string(degrees) + " degrees");
            ++n;
            const float x = n * 40.0f;
            // A narrow ramp under the left wheels only.
            GameObject* kicker = Ramp(degrees, 8, 0, 1.2f);
            // Ramp builds its slab at x = 0, so only x is shifted. The slab then spans 1.5 to 0.3
            // m left of the car's centre: the left wheels, 0.8 m out, climb it and the right ones
            // pass beside it. Earlier kickers stay in the world, hence the 40 m between passes.
            kicker->transform().SetPosition(kicker->transform().position() + Vec3(x - 0.9f, 0, 0));
            VehicleController* car = Car(Vec3(x, 0.1f, -200), 0, "Car" + std::to_string(n));
            Seconds(1);
            while (car->transform().position().z < -2) {
                Cruise(car, kmh);
                Steps(1);
            }
            float lowestUp = 1;
            for (int i = 0; i < 50 * 5; ++i) {
                car->gasInput = 0;
                Steps(1);
                lowestUp = std::min(lowestUp, Up(car).y);
            }
            // An up.y of 0.9 is a lean of about 26 degrees, so the car must really tip before the
            // checks below want it back on four wheels.
            EXPECT_LT(lowestUp, 0.9f) << "the kick should roll the car";
            EXPECT_EQ(Grounded(car), 4);
            EXPECT_GT(Up(car).y, 0.99f);
            car->gameObject().SetActive(false);
        }
}

TEST_F(VehicleTest, LiftingOffInAFastCornerDoesNotSpinTheCar) {
    Ground(3000);
    VehicleController* car = Car(Vec3(0, 0.1f, -1000));
    Seconds(1);
    while (car->currentSpeed < 150) {
        car->gasInput = 1;
        Steps(1);
    }
    float widest = 0;
    for (int i = 0; i < 50 * 4; ++i) {
        // Half a second of gas at full lock sets up the corner, then the pedal is released with
        // the lock held for 3.5 s.
        car->gasInput = i < 25 ? 1.0f : 0.0f;
        car->steerInput = 1;
        Steps(1);
        widest = std::max(widest, SlideDegrees(car));
    }
    EXPECT_LT(widest, 25.0f);
    EXPECT_GT(Up(car).y, 0.98f);
}

// Steering up the ramp leaves the car spinning about its up axis: in the air that spin is damped,
// so the car lands roughly where it was heading instead of turned aside.
TEST_F(VehicleTest, ACarSteeredOffARampLandsAboutWhereItWasHeading) {
    Ground();
    const float rampStart = 0;
    // The 60 m width leaves room for the car to curve sideways: steering begins 25 m before the
    // foot, so it arrives already turning.
    Ramp(12, 14, rampStart, 60);
    VehicleController* car = Car(Vec3(0, 0.1f, -200));
    Seconds(1);
    while (car->transform().position().z < rampStart - 25) {
        Cruise(car, 110);
        Steps(1);
    }
    float turnedInAir = 0;
    bool flown = false;
    for (int i = 0; i < 50 * 8; ++i) {
        Cruise(car, 110);
        car->steerInput = flown ? 0.0f : 1.0f;  // full lock up the ramp, then hands off
        Steps(1);
        const bool air = Grounded(car) == 0 && car->transform().position().z > rampStart;
        if (air) {
            flown = true;
            // The sum is in radians: 0.1 rad/s over 50 steps makes 0.1 rad, or 5.7 degrees. The
            // loop ends at touchdown, so turning on the ground afterwards is not counted.
            turnedInAir += car->body()->angularVelocity().y * 0.02f;
        } else if (flown) {
            break;
        }
    }
    // Without a flight the angle would stay 0 and pass the limit below, so takeoff is asserted
    // first.
    ASSERT_TRUE(flown) << "never took off";
    const float degrees = std::fabs(turnedInAir) * 57.2958f;
    EXPECT_LT(degrees, 8.0f) << "turned " << degrees << " degrees in the air";
    RecordProperty("air_yaw_degrees", std::to_string(degrees));
}

}  // namespace
}  // namespace st
