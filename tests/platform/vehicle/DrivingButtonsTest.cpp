// The on-screen driving controls: ramps, device and script input, and the brake hooks.
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "platform/app/AutomationScript.h"
#include "platform/core/AutomationHooks.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/DrivingInput.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace st {
namespace {
using test::VehicleTest;

// A set of driving controls whose reverse hook records each call with its time, so tests can check
// both the order and the delay of the brake pulses.
class VehicleButtonsTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        buttons = Make("DrivingCanvas")->AddComponent<DrivingButtons>();
        // Stands in for the game's hook. The tests read the calls list instead of watching a car.
        buttons->setCanReverse = [this](bool can) { calls.push_back({Time::time(), can}); };
    }
    struct Call {
        float at;
        bool can;
    };
    DrivingButtons* buttons = nullptr;
    std::vector<Call> calls;
};

TEST_F(VehicleButtonsTest, IsTheScenesInstance) {
    EXPECT_EQ(DrivingButtons::instance(), buttons);
    rt->Destroy(&buttons->gameObject());
    // Destroying takes effect in the course of a step, so the shared instance is checked only
    // after one.
    Steps(1);
    EXPECT_EQ(DrivingButtons::instance(), nullptr);
}

TEST_F(VehicleButtonsTest, InputsRampUpWhileHeldAndBackWhenLetGo) {
    // 5 per second up, 8 down, at 50 steps a second: 0.1 and 0.16 a step.
    buttons->SetLeft(true);
    Steps(1);
    EXPECT_FLOAT_EQ(buttons->leftInput, 0.1f);
    Steps(4);
    // Five steps of 0.1 make 0.5: the ramp is linear, not eased.
    EXPECT_NEAR(buttons->leftInput, 0.5f, 1e-5f);
    EXPECT_LT(buttons->leftInput, 1.0f);
    // Eleven steps would make 1.1, so the ramp has to stop at 1.
    Steps(6);
    EXPECT_EQ(buttons->leftInput, 1.0f) << "exactly 1 when fully pressed";
    // Left counts as negative steering, so a full left with no right gives -1.
    EXPECT_EQ(buttons->steer(), -1.0f);
    buttons->SetLeft(false);
    Steps(1);
    EXPECT_NEAR(buttons->leftInput, 0.84f, 1e-5f);
    Steps(6);
    // Six more steps of 0.16 from 0.84 would go below zero, so the ramp has to stop there too.
    EXPECT_EQ(buttons->leftInput, 0.0f);
    // Each control ramps on its own.
    buttons->SetGas(true);
    buttons->SetRight(true);
    Steps(20);
    EXPECT_EQ(buttons->gasInput, 1.0f);
    EXPECT_EQ(buttons->rightInput, 1.0f);
    EXPECT_EQ(buttons->brakeInput, 0.0f);
    EXPECT_EQ(buttons->handbrakeInput, 0.0f);
    // Paused: nothing moves.
    Time::SetTimeScale(0);
    buttons->SetGas(false);
    // The ramp moves by scaled time, so at time scale 0 a released pedal keeps its value.
    Steps(10);
    EXPECT_EQ(buttons->gasInput, 1.0f);
}

TEST_F(VehicleButtonsTest, HoldButtonsSetThePressedFlags) {
    // Pointers to members pair each button slot with the flag it should set, so one loop covers
    // all five controls and catches a crossed pair.
    struct Case {
        const char* name;
        Ref<Button> DrivingButtons::*slot;
        bool DrivingButtons::*flag;
    };
    const Case cases[] = {
        {"Gas", &DrivingButtons::gasButton, &DrivingButtons::gasPressed},
        {"Brake", &DrivingButtons::brakeButton, &DrivingButtons::brakePressed},
        {"Left", &DrivingButtons::leftButton, &DrivingButtons::leftPressed},
        {"Right", &DrivingButtons::rightButton, &DrivingButtons::rightPressed},
        {"HandBrake", &DrivingButtons::handbrakeButton, &DrivingButtons::handbrakePressed},
    };
    // A fresh set of controls wired to its buttons in the scene.
    rt->Destroy(&buttons->gameObject());
    // The old controls must be gone before the new ones are made, since the instance is shared.
    Steps(1);
    std::vector<Button*> made;
    GameObject* canvas = Make("Controls");
    auto* d = canvas->AddComponent<DrivingButtons>();
    for (const Case& c : cases) {
        Button* b = Make(c.name, canvas)->AddComponent<Button>();
        // The slots are filled before the first step, because the buttons are hooked up when Start
        // runs.
        d->*c.slot = b;
        made.push_back(b);
    }
    Steps(1);  // Start hooks them up
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The flag follows the press at once, without a step. Only the input values ramp.
        made[i]->PointerDown();
        EXPECT_TRUE(d->*cases[i].flag);
        made[i]->PointerUp();
        EXPECT_FALSE(d->*cases[i].flag);
    }
    // Gone controls leave their buttons harmless.
    rt->Destroy(d);
    // Only the controls component is gone; the buttons sit on child objects and live on.
    Steps(1);
    // There is nothing to compare here: the check is that a press no longer reaches into the
    // destroyed controls.
    made[0]->PointerDown();
    made[0]->PointerUp();
}

// Keys, stick and scripted values are merged into the ramped inputs, alongside the on-screen flags
// but without changing them.
TEST_F(VehicleButtonsTest, KeyboardControllerAndScriptCountAsHolding) {
    InputSystem* input = InputSystem::Get();
    ASSERT_NE(input, nullptr);
    input->KeyDown(KeyCode::S);                            // brake key
    input->GamepadAxisChange(GamepadAxis::LeftX, 0.6f);  // stick partly right
    Steps(20);
    EXPECT_EQ(buttons->brakeInput, 1.0f);
    // After 20 steps the ramp has had time to reach 1, so staying below it shows that the stick's
    // push sets the limit.
    EXPECT_GT(buttons->rightInput, 0.2f);
    EXPECT_LT(buttons->rightInput, 1.0f) << "a stick steers as far as it is pushed";
    EXPECT_FALSE(buttons->brakePressed) << "the flags are the on-screen buttons'";
    input->KeyUp(KeyCode::S);
    Steps(20);
    EXPECT_EQ(buttons->brakeInput, 0.0f);
    AutomationHooks::SetScriptedInput("handbrake", 1);
    Steps(20);
    EXPECT_EQ(buttons->handbrakeInput, 1.0f);
    // Neither the stick nor the scripted handbrake has been let go. Both must still fall to 0,
    // since this switch cuts off scripts as well as devices.
    buttons->useDevices = false;
    Steps(20);
    EXPECT_EQ(buttons->handbrakeInput, 0.0f);
    EXPECT_EQ(buttons->rightInput, 0.0f);
}

// breakon calls the hook with true at once and schedules breakrelease, which calls it with false.
TEST_F(VehicleButtonsTest, BreakonAllowsReversingAndTakesItBackAfterPointSixSeconds) {
    Seconds(1);
    const float t0 = Time::time();
    buttons->breakon();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].can);
    EXPECT_TRUE(buttons->IsInvoking("breakrelease"));
    // The two waits bracket the release: nothing at 0.58 s, done by 0.62 s.
    Seconds(0.58f);
    EXPECT_EQ(calls.size(), 1u);
    Seconds(0.04f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].can);
    // Timed calls run on a step, so the release may be up to one 0.02 s step off 0.6 s.
    EXPECT_NEAR(calls[1].at - t0, 0.6f, 0.021f);
    // Called directly it reports again, even though reversing is already off: repeats are not
    // filtered out.
    buttons->breakrelease();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[2].can);
}

TEST_F(VehicleButtonsTest, StopwhileturnBrakesAfterPointSixSecondsOnlyWhenFastAndSwitchedOn) {
    struct Case {
        bool on;
        float speed;
        bool brakes;
    };
    // The limit of 80 is exclusive: exactly 80 does nothing, 80.5 brakes. With the switch off even
    // 150 does nothing.
    const Case cases[] = {{true, 100, true}, {true, 80, false}, {true, 80.5f, true}, {false, 150, false}};
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, 0));
    Steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + " at " + std::to_string(c.speed));
        buttons->brakeWhileTurning = c.on;
        calls.clear();
        car->currentSpeed = c.speed;  // as the last step measured it
        // Must come before the next step, which would measure the speed afresh and overwrite the
        // value set above.
        buttons->Stopwhileturn();
        // The decision is made at the moment of the call. Only the braking itself waits 0.6 s.
        EXPECT_EQ(buttons->IsInvoking("breakon"), c.brakes);
        Seconds(0.58f);
        // Even in the braking cases the hook stays quiet until the delay is over.
        EXPECT_TRUE(calls.empty());
        Seconds(0.04f);
        if (c.brakes) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_TRUE(calls[0].can);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        Seconds(1);  // let the pulse end
    }
}

TEST_F(VehicleButtonsTest, BreakingreleasesCancelsAPendingBreakonAndDropsReversing) {
    VehicleController* car = Car(Vec3(0, 0.1f, 0));
    // An inactive car does not measure its speed, so the 120 set below survives the steps.
    car->gameObject().SetActive(false);
    car->currentSpeed = 120;
    // Stopwhileturn takes its speed from the active player vehicle, so the inactive car is named
    // as that by hand.
    VehicleRegistry::SetActivePlayerVehicle(car);
    buttons->Stopwhileturn();
    buttons->Stopwhileturn();  // two pending: both go
    // Half of the 0.6 s delay, so both calls are still pending when they are cancelled.
    Seconds(0.3f);
    buttons->breakingreleases();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].can);
    EXPECT_FALSE(buttons->IsInvoking("breakon"));
    // Well past the time when either pending call would have fired. Cancelling only one of the two
    // would show up here as an extra call.
    Seconds(1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(VehicleButtonsTest, HooksAreRegisteredForScenesAndTimedCalls) {
    const TypeInfo* type = TypeRegistry::Find("DrivingButtons");
    ASSERT_NE(type, nullptr);
    // These names are looked up as text by scenes and by Invoke, so renaming a method means
    // changing its registration as well.
    for (const char* name : {"breakon", "breakrelease", "breakingreleases", "Stopwhileturn"})
        EXPECT_NE(type->FindMethod(name), nullptr) << name;
    // By name, as a scene binding would.
    type->FindMethod("breakon")->call(*buttons, Value{});
    ASSERT_EQ(calls.size(), 1u);
    buttons->Invoke("breakrelease", 0.1f);
    // Long enough for the 0.1 s call, yet short of the 0.6 s release that breakon scheduled
    // itself, so exactly one call is added.
    Seconds(0.12f);
    EXPECT_EQ(calls.size(), 2u);
    // Without the game's hook bound they do nothing.
    buttons->setCanReverse = nullptr;
    // An empty hook has to be tested before it is called. The timed release still pending from
    // above meets the same empty hook.
    buttons->breakon();
    buttons->breakingreleases();
}

// Follows a scripted value the whole way: the script sets it, the on-screen controls ramp it, and
// the car reads the ramped result.
TEST_F(VehicleButtonsTest, ScriptedInputDrivesThePlayersCar) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    AutomationScript script;
    std::string error;
    // Each script line gives a time in seconds, the command, the input's name and its value. Gas
    // is held from 1 s to 3 s, then right is held.
    ASSERT_TRUE(script.Parse("1 input gas 1\n3 input gas 0\n3 input right 1\n", "drive.txt", error)) << error;
    // The script runs when input is polled, so a value due now counts in the same step.
    rt->onPollInput = [&](Runtime& r) { script.RunDue(r); };
    // Just before the 3 s mark, with almost two seconds of gas behind it.
    Seconds(2.9f);
    EXPECT_EQ(car->gasInput, 1.0f);
    EXPECT_GT(car->currentSpeed, 40);
    Seconds(1);
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_EQ(car->steerInput, 1.0f);
    // The car starts facing +z, where right is +x.
    EXPECT_GT(car->transform().position().x, 1) << "turned right";
}

// Built on the plain vehicle fixture, which makes no on-screen controls, so the car has to read
// devices and scripted values itself.
TEST_F(VehicleTest, WithoutDrivingButtonsDevicesAndScriptsDriveTheCarDirectly) {
    Ground();
    VehicleController* car = Car(Vec3(0, 0.1f, -400));
    ASSERT_EQ(DrivingButtons::instance(), nullptr);
    AutomationHooks::SetScriptedInput("gas", 1);
    InputSystem::Get()->KeyDown(KeyCode::LeftArrow);
    Seconds(2);
    EXPECT_EQ(car->gasInput, 1.0f);
    EXPECT_EQ(car->steerInput, -1.0f);
    EXPECT_GT(car->currentSpeed, 30);
}

}  // namespace
}  // namespace st
