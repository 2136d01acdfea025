#include <gtest/gtest.h>

#include <array>

#include "level/LevelManager.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "shell/PrefKeys.h"
#include "../platform/vehicle/VehicleFixture.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

// One car managed by a CarManager under a LevelManager, with a nitro gauge and bonus texts.
class CarManagerTest : public test::VehicleTest {
protected:
    CarManager* cm = nullptr;
    LevelManager* lm = nullptr;
    VehicleController* car = nullptr;
    Image* gauge = nullptr;

    // One frame of exactly one physics step (the level sets its own frame rate).
    void Physics(int n) {
        for (int i = 0; i < n; ++i) rt->Step(20000);
    }

    void Build(Vec3 carPosition, bool ground = true) {
        if (ground) Ground();
        car = Car(carPosition);
        GameObject* hud = Make("HUD");
        gauge = Make("Nos", hud)->AddComponent<Image>();
        GameObject* managers = Make("Managers");
        managers->SetActive(false);  // wire first, then wake together as a scene would
        lm = managers->AddComponent<LevelManager>();
        lm->AirTimeBonusText = Make("Bonus", hud)->AddComponent<Text>();
        lm->AirTimeText = Make("AirTime", hud)->AddComponent<Text>();
        cm = managers->AddComponent<CarManager>();
        cm->activePlayerVehicles = {car};
        cm->NosFillImage = gauge;
        cm->sphereRadius = 1.0f;
        managers->SetActive(true);
        // The probe looks for ground, not for the car itself.
        car->gameObject().SetLayer(8);
        for (Transform* w : car->transform().children()) w->gameObject().SetLayer(8);
        cm->sphereLayerMask = ~(1 << 8);
        Physics(1);
    }
};

TEST_F(CarManagerTest, AFullGaugeBurnsAboutAHundredStepsThenNeedsARefillPastATenth) {
    Build(Vec3(0, 0.3f, 0));
    cm->Nitro(true);
    int burning = 0;
    for (int i = 0; i < 150; ++i) {
        Physics(1);
        if (car->maxSpeed == 880) ++burning;
    }
    EXPECT_NEAR(burning, 100, 1);
    EXPECT_LE(gauge->fillAmount(), 0.0f);
    EXPECT_FALSE(cm->canUseNitro);
    gauge->SetFillAmount(0.1f);  // not past a tenth yet
    Physics(5);
    EXPECT_EQ(car->maxSpeed, 440);
    EXPECT_FALSE(cm->canUseNitro);
    gauge->SetFillAmount(0.11f);
    Physics(1);  // the idle step re-arms it
    EXPECT_TRUE(cm->canUseNitro);
    Physics(1);
    EXPECT_EQ(car->maxSpeed, 880);
}

TEST_F(CarManagerTest, ReleasingNitroRestoresSpeedCapAndTorqueInTheSameStep) {
    Build(Vec3(0, 0.3f, 0));
    const float torque = cm->startingacceleration;
    EXPECT_GT(torque, 0);
    EXPECT_EQ(cm->nitroAcceleration, 3 * torque);
    cm->Nitro(true);
    Physics(10);
    EXPECT_EQ(car->engineTorque, 3 * torque);
    EXPECT_GE(car->gasValue(), 1.0f);
    cm->Nitro(false);
    Physics(1);
    EXPECT_EQ(car->maxSpeed, 440);
    EXPECT_EQ(car->engineTorque, torque);
}

TEST_F(CarManagerTest, AOneSecondFlightGivesThreeTicksAndCarriesTheRest) {
    PrefStore::SetInt(keys::LevelsMode, 0);
    Build(Vec3(0, 200, 0), /*ground=*/false);
    lm->isGameStarted = true;
    cm->AirTime = 0;
    Physics(50);
    EXPECT_TRUE(cm->insAir);
    EXPECT_EQ(cm->AirTimeBonus, 15);
    EXPECT_EQ(cm->TotalAirbonus, 15);
    EXPECT_NEAR(cm->AirTime, 0.1f, 1e-4f);
    EXPECT_EQ(lm->AirTimeBonusText->text, "+15");
}

TEST_F(CarManagerTest, NoBonusInTheRaceModeOrBeforeTheStart) {
    PrefStore::SetInt(keys::LevelsMode, 3);
    Build(Vec3(0, 200, 0), false);
    lm->isGameStarted = true;
    Physics(50);
    EXPECT_EQ(cm->TotalAirbonus, 0);
    PrefStore::SetInt(keys::LevelsMode, 0);
    lm->isGameStarted = false;
    Physics(50);
    EXPECT_EQ(cm->TotalAirbonus, 0);
}

TEST_F(CarManagerTest, ThreeJumpsThenALockOfThreeRealSecondsEvenWhilePaused) {
    Build(Vec3(0, 0.3f, 0));
    for (int i = 0; i < 3; ++i) cm->JumpForward();
    EXPECT_EQ(cm->jumpCount, 3);
    Time::SetTimeScale(0);
    cm->JumpBackward();  // the fourth press starts the lock instead
    EXPECT_TRUE(cm->isInSpam);
    EXPECT_EQ(cm->jumpCount, 3);
    rt->StepSeconds(2.9f);
    cm->JumpForward();  // still locked; no second lock
    EXPECT_TRUE(cm->isInSpam);
    rt->StepSeconds(0.2f);
    EXPECT_FALSE(cm->isInSpam);
    EXPECT_EQ(cm->jumpCount, 0);
    Time::SetTimeScale(1);
}

TEST_F(CarManagerTest, PedalsSetTheDragButReverseLeavesItWhileDrivingBackwards) {
    Build(Vec3(0, 0.3f, 0));
    Physics(20);
    Rigidbody* body = cm->playerRigidBody.get();
    ASSERT_NE(body, nullptr);
    cm->SetBrakeLights(true);
    EXPECT_EQ(body->drag(), 3.0f);
    EXPECT_FALSE(LevelManager::canGoReverseNow);
    cm->SetCanReverse(false);
    EXPECT_EQ(body->drag(), 0.05f);
    car->direction = -1;
    cm->SetCanReverse(true);
    EXPECT_EQ(body->drag(), 0.05f);
    EXPECT_TRUE(LevelManager::canGoReverseNow);
    cm->SetCanReverse(false);
}

TEST_F(CarManagerTest, ACarNumberOutsideTheListFallsBackToTheFirstCar) {
    PrefStore::SetInt(keys::CurrentCar, 9);
    Build(Vec3(0, 0.3f, 0));
    EXPECT_EQ(cm->currentCar, 1);
    EXPECT_EQ(cm->activePlayerVehicle.get(), car);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), car);
    EXPECT_TRUE(Log::Contains("\"CurrentCar\" 9 is not one of the 1 cars; using car 1"));
}

// The assist leans a car riding on its two right (or left) wheels back down, but only while
// that steering input is fully in: 0.99 is not enough.
TEST_F(CarManagerTest, TheBalanceAssistNeedsTheSteeringInputAtExactlyOne) {
    enum Side { Right, Left };
    auto rollAfterOneStep = [&](Side side, float input) {
        rt->NewScene("balance");
        Build(Vec3(0, 0.3f, 0));
        auto* db = Make("Buttons")->AddComponent<DrivingButtons>();
        Physics(20);
        using W = VehicleController::Wheel;
        // Only the wheels of one side touch the ground.
        for (W w : side == Right ? std::array{W::FrontLeft, W::RearLeft} : std::array{W::FrontRight, W::RearRight})
            car->wheel(w)->SetEnabled(false);
        (side == Right ? db->rightInput : db->leftInput) = input;
        const float before = car->transform().eulerAngles().z;
        Physics(1);
        float d = car->transform().eulerAngles().z - before;
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    };
    const struct {
        Side side;
        float input, lean;
    } cases[] = {{Right, 1.0f, -2}, {Right, 0.99f, 0}, {Left, 1.0f, 2}, {Left, 0.99f, 0}};
    for (const auto& c : cases) {
        const float free = rollAfterOneStep(c.side, 0);
        // The 2 degree turn happens before the physics step, which then answers the new pose a
        // little differently; without the turn both runs are the same to the bit.
        EXPECT_NEAR(rollAfterOneStep(c.side, c.input) - free, c.lean, c.lean == 0 ? 1e-4f : 0.75f)
            << c.side << " " << c.input;
    }
}

// The menu's mode choice reaches the scene's cars and driving controls through the car manager:
// the free stunt mode ("levelsmode" 2) runs the car at 1350 kg, and the brake-while-turning hook
// works only while "FreeMode" is 1 (also when never written).
TEST_F(CarManagerTest, TheSavedModeSetsTheCarsMassAndTheBrakeWhileTurningHook) {
    struct Case {
        int levelsMode, freeMode;  // -1: never written
        float mass;
        bool brakeWhileTurning;
    };
    for (const Case c : {Case{-1, -1, 1300, true}, Case{0, 0, 1300, false}, Case{2, 1, 1350, true},
                         Case{3, 2, 1300, false}}) {
        SCOPED_TRACE(std::to_string(c.levelsMode) + "/" + std::to_string(c.freeMode));
        TearDown();
        SetUp();  // a fresh scene per case
        if (c.levelsMode >= 0) PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
        if (c.freeMode >= 0) PrefStore::SetInt(keys::FreeMode, c.freeMode);
        auto* buttons = Make("Buttons")->AddComponent<DrivingButtons>();
        Build(Vec3(0, 0.3f, 0));
        Physics(1);
        EXPECT_EQ(car->body()->mass(), c.mass);
        EXPECT_EQ(buttons->brakeWhileTurning, c.brakeWhileTurning);
    }
}

}  // namespace
}  // namespace st
