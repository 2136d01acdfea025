// The driving controls of the real gameplay scene, pressed as a player presses them: a finger
// on the on-screen control, a key, a controller, and the automation `input` verb.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "level/LevelManager.h"
#include "platform/app/AutomationScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/DrivingControlsDisplay.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

enum class Device { Finger, Key, Controller, Script };
const char* Name(Device d) {
    switch (d) {
        case Device::Finger: return "Finger";
        case Device::Key: return "Key";
        case Device::Controller: return "Controller";
        case Device::Script: return "Script";
    }
    return "?";
}
std::string DeviceName(const testing::TestParamInfo<Device>& info) { return Name(info.param); }

// Level 1 of the levels mode, from its file, with play started (intro and countdown run out).
class DrivingScene : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PrefStore::SetInt("Check", 1);  // the checkpoint tutorial counts as seen
        PrefStore::SetInt("Mode", 1);
        PrefStore::SetInt("CurrentLevel", 1);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt->StepFrames(2);
        in = InputSystem::Get();
        lm = LevelManager::instance.get();
        cm = CarManager::instance.get();
        ASSERT_TRUE(in && lm && cm && cm->activePlayerVehicle);
        car = cm->activePlayerVehicle.get();
        canvas = rt->Find("Canvas/DrivingCanvas");
        ASSERT_TRUE(canvas);
        for (int i = 0; i < 60 * 60 && !canvas->activeInHierarchy(); ++i) rt->StepFrames(1);
        ASSERT_TRUE(canvas->activeInHierarchy()) << "the driving controls never came up";
        rt->StepSeconds(0.5f);
    }

    Button* ButtonOf(const std::string& path) {
        GameObject* go = rt->Find(path);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    glm::vec2 Middle(const std::string& path) {
        return rt->Find(path)->GetComponent<RectTransform>()->ScreenRect().center();
    }

    // Holds or lets go of a control ("gas", "brake", "nitro", "handbrake") on a device.
    void Hold(Device d, const std::string& control, bool down) {
        static const std::map<std::string, std::pair<KeyCode, GamepadButton>> keys = {
            {"gas", {KeyCode::W, GamepadButton::A}},
            {"brake", {KeyCode::S, GamepadButton::Count}},
            {"nitro", {KeyCode::LeftShift, GamepadButton::X}},
            {"handbrake", {KeyCode::Space, GamepadButton::B}}};
        // The control's button and a finger of its own.
        static const std::map<std::string, std::pair<std::string, int>> buttons = {
            {"gas", {"Gas", 1}}, {"brake", {"Brake", 2}}, {"nitro", {"Nitro", 3}}, {"handbrake", {"Handbrake", 4}}};
        switch (d) {
            case Device::Finger: {
                const glm::vec2 at = Middle("Canvas/DrivingCanvas/" + buttons.at(control).first);
                const int finger = buttons.at(control).second;
                if (down) in->FingerDown(finger, at);
                else in->FingerUp(finger, at);
                break;
            }
            case Device::Key:
                if (down) in->KeyDown(keys.at(control).first);
                else in->KeyUp(keys.at(control).first);
                break;
            case Device::Controller:
                if (control == "brake") in->GamepadAxisChange(GamepadAxis::TriggerLeft, down ? 1.0f : 0.0f);
                else in->GamepadButtonChange(keys.at(control).second, down);
                break;
            case Device::Script: RunLine("0 input " + control + (down ? " 1" : " 0")); break;
        }
    }
    void RunLine(const std::string& line) {
        AutomationScript s;
        std::string error;
        ASSERT_TRUE(s.Parse(line + "\n", "test", error)) << error;
        s.RunDue(*rt);
        problems = s.problems();
    }

    // Turned over where it stands, a little above the road.
    void OnItsRoof() {
        Transform& t = car->transform();
        t.SetPositionAndRotation(t.position() + Vec3(0, 1.5f, 0), t.rotation() * glm::angleAxis(3.14159f, Vec3(0, 0, 1)));
        car->body()->SetVelocity(Vec3(0));
        car->body()->SetAngularVelocity(Vec3(0));
    }

    float Gauge() const { return cm->NosFillImage->fillAmount(); }
    Vec3 Position() const { return car->transform().position(); }

    InputSystem* in = nullptr;
    LevelManager* lm = nullptr;
    CarManager* cm = nullptr;
    VehicleController* car = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> problems;
};

class EveryDevice : public DrivingScene, public testing::WithParamInterface<Device> {};

// A held nitro burns; letting go ends the burn at once (one tap no longer empties the gauge).
TEST_P(EveryDevice, NitroBurnsWhileHeldAndStopsWhenLetGo) {
    Hold(GetParam(), "gas", true);
    rt->StepSeconds(1);
    ASSERT_GT(Gauge(), 0.99f);
    Hold(GetParam(), "nitro", true);
    rt->StepSeconds(0.5f);
    EXPECT_TRUE(cm->isNitro);
    EXPECT_TRUE(cm->FlameParticles && cm->FlameParticles->activeInHierarchy()) << "flames while burning";
    EXPECT_EQ(car->maxSpeed, 880);
    rt->StepSeconds(0.5f);
    Hold(GetParam(), "nitro", false);
    rt->StepFrames(2);
    EXPECT_FALSE(cm->isNitro);
    EXPECT_NEAR(Gauge(), 0.5f, 0.05f) << "a second of nitro burns about half the gauge";
    EXPECT_FALSE(cm->FlameParticles->activeInHierarchy());
    const float left = Gauge();
    rt->StepSeconds(1);
    EXPECT_GE(Gauge(), left) << "nothing burns once let go";
    EXPECT_EQ(car->maxSpeed, 440);
}

// The brake held at a standstill lets the car reverse, with the brake lights on while held.
TEST_P(EveryDevice, BrakeHeldAtAStandstillReversesWithTheBrakeLightsOn) {
    const Vec3 start = Position();
    const Vec3 back = -car->transform().forward();
    Hold(GetParam(), "brake", true);
    rt->StepFrames(3);
    EXPECT_TRUE(LevelManager::canGoReverseNow);
    EXPECT_TRUE(cm->BrakeLights && cm->BrakeLights->activeInHierarchy()) << "brake lights while braking";
    rt->StepSeconds(3);
    EXPECT_GE(glm::dot(Position() - start, back), 3.0f) << "three seconds of brake at a standstill reverse 3 m";
    EXPECT_TRUE(cm->BrakeLights->activeInHierarchy());
    Hold(GetParam(), "brake", false);
    rt->StepFrames(3);
    EXPECT_FALSE(LevelManager::canGoReverseNow);
    EXPECT_FALSE(cm->BrakeLights->activeInHierarchy()) << "off once the brake is let go";
    rt->StepSeconds(1);
    EXPECT_FALSE(cm->BrakeLights->activeInHierarchy()) << "no pulse after the release";
}

// The gas and hand brake tell the level on press and release: the pedal faces go in and come
// back, each gas press adds to the nitro gauge, and the buttons stay where they were.
TEST_P(EveryDevice, GasAndHandBrakePushThePedalFacesNotTheButtons) {
    cm->NosFillImage->SetFillAmount(0.5f);
    const UiRect gasAt = rt->Find("Canvas/DrivingCanvas/Gas")->GetComponent<RectTransform>()->ScreenRect();
    RectTransform* gasFace = rt->Find("Canvas/DrivingCanvas/Gas/Pedal")->GetComponent<RectTransform>();
    RectTransform* handFace = rt->Find("Canvas/DrivingCanvas/Handbrake/Pedal")->GetComponent<RectTransform>();
    Hold(GetParam(), "gas", true);
    Hold(GetParam(), "handbrake", true);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(gasFace->anchoredPosition, glm::vec2(-10, -14));
    EXPECT_EQ(handFace->anchoredPosition, glm::vec2(-10, -14));
    EXPECT_NEAR(Gauge(), 0.5005f, 1e-5f) << "one press, one step of the gauge";
    EXPECT_EQ(rt->Find("Canvas/DrivingCanvas/Gas")->GetComponent<RectTransform>()->ScreenRect(), gasAt);
    Hold(GetParam(), "gas", false);
    Hold(GetParam(), "handbrake", false);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(gasFace->anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(handFace->anchoredPosition, glm::vec2(0, 0));
    if (GetParam() == Device::Finger) {  // (keys and controllers put hints in the controls' place)
        EXPECT_EQ(EventSystem::Get()->ButtonAt(gasAt.center()), ButtonOf("Canvas/DrivingCanvas/Gas"))
            << "the button is still where the player hit it";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, EveryDevice,
                         testing::Values(Device::Finger, Device::Key, Device::Controller, Device::Script),
                         DeviceName);

// The brake button's face moves on a tap, never the button the player must hit.
TEST_F(DrivingScene, ATappedBrakeStaysWhereItWas) {
    const UiRect at = rt->Find("Canvas/DrivingCanvas/Brake")->GetComponent<RectTransform>()->ScreenRect();
    RunLine("0 click Canvas/DrivingCanvas/Brake");
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    rt->StepSeconds(1);
    EXPECT_EQ(rt->Find("Canvas/DrivingCanvas/Brake")->GetComponent<RectTransform>()->ScreenRect(), at);
    EXPECT_EQ(EventSystem::Get()->ButtonAt(at.center()), ButtonOf("Canvas/DrivingCanvas/Brake"));
    EXPECT_FALSE(cm->BrakeLights->activeInHierarchy());
}

// Switched off (a failure here), the controls give the car nothing: it does not drive off.
TEST_F(DrivingScene, ControlsSwitchedOffLetTheCarGo) {
    Hold(Device::Key, "gas", true);
    Hold(Device::Finger, "nitro", true);
    rt->StepSeconds(1.5f);
    ASSERT_GT(car->gasValue(), 0.9f);
    lm->LevelFailed();  // no checkpoint passed: the failure is final
    rt->StepSeconds(0.5f);
    EXPECT_FALSE(canvas->activeInHierarchy());
    EXPECT_EQ(car->gasValue(), 0.0f) << "the gas reads 0 within half a second";
    EXPECT_FALSE(cm->isNitro) << "a held nitro lets go with the controls";
    const float speed = car->currentSpeed;
    rt->StepSeconds(0.5f);
    EXPECT_LT(car->currentSpeed, speed);
}

// Escape pauses and resumes through the buttons on screen; R resets an overturned car. Both
// as quick taps, pressed and let go between two frames.
TEST_F(DrivingScene, EscapePausesAndResumesAndRResetsTheCar) {
    const auto tap = [&](KeyCode k) {
        in->KeyDown(k);
        in->KeyUp(k);
        rt->StepFrames(1);
    };
    tap(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(rt->Find("Canvas/PausePanel")->activeInHierarchy());
    rt->StepFrames(10);
    tap(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(rt->Find("Canvas/PausePanel")->activeInHierarchy());

    OnItsRoof();
    rt->StepSeconds(2);
    ASSERT_TRUE(car->isOverturned());
    tap(KeyCode::R);
    EXPECT_FALSE(car->isOverturned());
}

// On a desktop the on-screen controls stand in for touches only: keys and controllers bring up
// hints instead (and still drive), a touch brings the controls back, and a setting keeps them.
TEST_F(DrivingScene, KeysSwapTheOnScreenControlsForHints) {
    GameObject* gas = rt->Find("Canvas/DrivingCanvas/Gas");
    GameObject* hints = rt->Find("Canvas/DrivingCanvas/KeyHints");
    ASSERT_TRUE(gas && hints);
    EXPECT_TRUE(gas->activeInHierarchy()) << "no input yet, and no desktop: the touch layout";
    EXPECT_FALSE(hints->activeInHierarchy());
    in->KeyDown(KeyCode::W);
    rt->StepSeconds(1);
    EXPECT_FALSE(gas->activeInHierarchy());
    EXPECT_FALSE(rt->Find("Canvas/DrivingCanvas/Nitro")->activeInHierarchy());
    EXPECT_TRUE(hints->activeInHierarchy());
    EXPECT_NE(hints->GetComponent<Text>()->text.find("Esc"), std::string::npos);
    EXPECT_GT(car->currentSpeed, 5) << "the hidden gas still drives from the key";
    in->GamepadButtonChange(GamepadButton::A, true);
    rt->StepFrames(1);
    EXPECT_NE(hints->GetComponent<Text>()->text.find("RT"), std::string::npos) << "controller hints";
    in->FingerDown(1, Middle("Canvas/DrivingCanvas/KeyHints"));
    rt->StepFrames(1);
    EXPECT_TRUE(gas->activeInHierarchy());
    EXPECT_FALSE(hints->activeInHierarchy());
    in->FingerUp(1, Middle("Canvas/DrivingCanvas/KeyHints"));

    rt->Find("Canvas/DrivingCanvas")->GetComponent<DrivingControlsDisplay>()->alwaysShow = true;
    in->KeyDown(KeyCode::S);
    rt->StepFrames(2);
    EXPECT_TRUE(gas->activeInHierarchy()) << "forced on";
}

// A desktop window with no touch screen starts with the hints.
TEST_F(DrivingScene, ADesktopWithoutATouchScreenStartsWithHints) {
    in->SetTouchFirst(false);
    rt->StepFrames(1);
    EXPECT_FALSE(rt->Find("Canvas/DrivingCanvas/Gas")->activeInHierarchy());
    EXPECT_TRUE(rt->Find("Canvas/DrivingCanvas/KeyHints")->activeInHierarchy());
}

// The `click` verb is a pointer: a button under a panel is not pressed, and the line says what
// covers it.
TEST_F(DrivingScene, AClickOnACoveredButtonIsNotPressed) {
    OnItsRoof();
    rt->StepSeconds(2);
    lm->Pause();
    rt->StepFrames(1);
    RunLine("0 click Canvas/GamePlayPanel/ResetButton");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(car->isOverturned()) << "not reset through the panel";
    EXPECT_NE(problems[0].find("\"Canvas/PausePanel\" covers it"), std::string::npos) << problems[0];
    RunLine("0 click Canvas/PausePanel/ResumeButton");
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace st
