// The settings screen in the real menu scene, pressed as the player presses it: volumes reach
// the mixer, the display switches reach the window's wishes, and a key or controller button
// rebound on the controls page drives the car; everything is saved in the settings file, not
// the profile, and comes back in the next game.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "garage/MenuWorld.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/UiTransition.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameSettings.h"
#include "support/RunBinary.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

// Both prefixes end in a slash, so a widget's name is appended directly. A panel's own object is
// looked up by its full path without the slash.
constexpr const char* kPanel = "Canvas/SettingsPanel/";
constexpr const char* kControls = "Canvas/SettingsPanel/ControlsPanel/";

// GameSettings is one shared object for the whole process, so every test points it at a file in
// its own temporary folder before pressing anything and detaches it again afterwards. Without
// that, a volume or binding set by one test would be the starting state of the next.
class SettingsScreenTest : public test::MenuWorld {
protected:
    test::TempDir dir{"settingsscreen"};
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // declaration.
    std::string file = dir / "stunttracks/settings.json";
    void SetUp() override {
        MenuWorld::SetUp();
        GameSettings::Current().Load(file);
        GameSettings::Current().Apply();
    }
    void TearDown() override {
        GameSettings::Current().Load("");
        GameSettings::Current().Apply();  // the defaults again for the tests after this one
        MenuWorld::TearDown();
    }
    // A failed ASSERT in a helper leaves only the helper. The test body goes on, so its later
    // checks fail too; the first failure is the one to read.
    void OpenSettings() {
        Open();
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsButton"));
    }
    // Stops at the first click that fails and names the path. Each pass is one full click, so a
    // stepper pressed three times moves three steps.
    void Press(const std::string& path, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(Click(path)) << path;
    }
    // Reads the file anew at every call, so the checks see what has reached the disk and not what
    // GameSettings holds in memory.
    nlohmann::json Saved() { return test::ReadJson(file); }
    // Looked up at every call and dereferenced without a check, so it needs a living runtime.
    InputSystem& In() { return *InputSystem::Get(); }
};

TEST_F(SettingsScreenTest, VolumeSteppersSetTheMixerLevelsAndStopAtTheEnds) {
    OpenSettings();
    EXPECT_EQ(TextAt(std::string(kPanel) + "MusicVolume/Value"), "Music 100%");
    AudioMixer& mixer = AudioSystem::Get()->mixer();
    // Taken before the first press and compared at the end, so a setting that leaked into the
    // profile would show up as a difference.
    const auto profileKeys = PrefStore::Current()->Entries();

    // One press is ten points: 100 - 3 * 10 = 70, which the mixer holds as 0.7. The effects bus
    // has to stay at 1, as each stepper moves its own bus.
    Press(std::string(kPanel) + "MusicVolume/Down", 3);
    EXPECT_EQ(TextAt(std::string(kPanel) + "MusicVolume/Value"), "Music 70%");
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Music), 0.7f);
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Effects), 1.0f);
    // A bus level is heard only through the sources that play on that bus, so the two sources are
    // checked as well as the mixer's numbers.
    EXPECT_EQ(rt->Find("Audio/Music/Jukebox")->GetComponent<AudioSource>()->bus(), AudioBus::Music)
        << "the menu's music plays on the music bus";
    EXPECT_EQ(rt->Find("Audio/Sound/Effects")->GetComponent<AudioSource>()->bus(), AudioBus::Effects);

    Press(std::string(kPanel) + "EffectsVolume/Up");  // already full
    EXPECT_EQ(TextAt(std::string(kPanel) + "EffectsVolume/Value"), "Effects 100%");
    // Ten presses bring 100% down to 0% and the last two change nothing; a level that went on
    // falling would give -20%.
    Press(std::string(kPanel) + "EffectsVolume/Down", 12);  // two presses past silence
    EXPECT_EQ(TextAt(std::string(kPanel) + "EffectsVolume/Value"), "Effects 0%");
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Effects), 0.0f);

    // The fallback -1 lies outside the range of a volume, so a key missing from the file fails the
    // check instead of passing as some level.
    EXPECT_FLOAT_EQ(Saved().value("musicVolume", -1.0f), 0.7f);
    EXPECT_FLOAT_EQ(Saved().value("effectsVolume", -1.0f), 0.0f);
    EXPECT_EQ(PrefStore::Current()->Entries(), profileKeys) << "the profile holds no settings";

    // The next game starts with them: the menu shows them and a new world's mixer has them.
    GameSettings::Current().Load(file);
    GameSettings::Current().Apply();
    // The old runtime is destroyed before the new one is built. Assigning straight away would
    // construct the second while the first was still alive.
    rt.reset();
    rt = std::make_unique<Runtime>();
    OpenSettings();
    EXPECT_EQ(TextAt(std::string(kPanel) + "MusicVolume/Value"), "Music 70%");
    // The mixer is fetched again because the reference taken at the start came from the world
    // destroyed above.
    EXPECT_FLOAT_EQ(AudioSystem::Get()->mixer().BusVolume(AudioBus::Music), 0.7f);
}

TEST_F(SettingsScreenTest, DisplaySwitchesSetTheWindowWishesAndTheScaleStaysInRange) {
    OpenSettings();
    // Each display switch is a pair of objects of which one is active. The name tells the present
    // state, not what a press does: pressing FullscreenOffSwitch turns full screen on and brings
    // up its partner.
    EXPECT_TRUE(Active(std::string(kPanel) + "FullscreenOffSwitch"));
    EXPECT_TRUE(Active(std::string(kPanel) + "VsyncOnSwitch"));
    Press(std::string(kPanel) + "FullscreenOffSwitch");
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_TRUE(Active(std::string(kPanel) + "FullscreenOnSwitch"));
    EXPECT_FALSE(Active(std::string(kPanel) + "FullscreenOffSwitch"));
    Press(std::string(kPanel) + "VsyncOnSwitch");
    EXPECT_FALSE(Screen::vSync());
    EXPECT_TRUE(Active(std::string(kPanel) + "VsyncOffSwitch"));

    EXPECT_EQ(TextAt(std::string(kPanel) + "ResolutionScale/Value"), "Resolution 100%");
    Press(std::string(kPanel) + "ResolutionScale/Up");  // already full
    EXPECT_FLOAT_EQ(Screen::renderScale(), 1.0f);
    // Five presses go from 100% to 50%, the lowest scale, and the other two are ignored.
    Press(std::string(kPanel) + "ResolutionScale/Down", 7);
    EXPECT_EQ(TextAt(std::string(kPanel) + "ResolutionScale/Value"), "Resolution 50%");
    EXPECT_FLOAT_EQ(Screen::renderScale(), 0.5f);
    // A single press up gives 60%, which shows that the two ignored presses were not remembered;
    // had they been, the scale would still be at or below 50%.
    Press(std::string(kPanel) + "ResolutionScale/Up");
    EXPECT_FLOAT_EQ(Screen::renderScale(), 0.6f);

    // The fallbacks below are the opposite of what is expected, or out of range, so a key that was
    // never written cannot pass.
    const nlohmann::json j = Saved();
    EXPECT_EQ(j.value("fullscreen", false), true);
    EXPECT_EQ(j.value("vsync", true), false);
    EXPECT_FLOAT_EQ(j.value("resolutionScale", 0.0f), 0.6f);
    EXPECT_EQ(j.value("version", 0), GameSettings::kVersion);
}

TEST_F(SettingsScreenTest, AKeyReboundOnTheControlsPageDrivesTheCar) {
    OpenSettings();
    Press(std::string(kPanel) + "ControlsButton");
    ASSERT_TRUE(Active("Canvas/SettingsPanel/ControlsPanel"));
    // A cell's label lists all the keys or buttons of its action, joined by a slash; a rebind
    // changes the first of them.
    EXPECT_EQ(TextAt(std::string(kControls) + "GasKey/Label"), "Up / W");
    EXPECT_EQ(TextAt(std::string(kControls) + "GasButton/Label"), "A / RT");

    Press(std::string(kControls) + "GasKey");
    EXPECT_EQ(TextAt(std::string(kControls) + "GasKey/Label"), "PRESS A KEY");
    EXPECT_EQ(TextAt(std::string(kControls) + "Hint"), "Press a key for GAS  (Esc: cancel)");
    // The press and the release each get a frame of their own, so the waiting cell sees a complete
    // key stroke before the label is read.
    In().KeyDown(KeyCode::I);
    rt->Step();
    In().KeyUp(KeyCode::I);
    rt->Step();
    EXPECT_EQ(TextAt(std::string(kControls) + "GasKey/Label"), "I / W");
    // Both keys of the action are saved, not just the changed one. If an entry were missing, the
    // lookup in this temporary copy would give null and fail the comparison without throwing.
    EXPECT_EQ(Saved()["bindings"]["gas"]["keys"], nlohmann::json::parse(R"(["I", "W"])"));

    // Escape leaves the wait and changes nothing.
    Press(std::string(kControls) + "BrakeKey");
    In().KeyDown(KeyCode::Escape);
    rt->Step();
    In().KeyUp(KeyCode::Escape);
    rt->Step();
    EXPECT_EQ(TextAt(std::string(kControls) + "BrakeKey/Label"), "Down / S");
    // Escape belongs to Pause. Had the waiting cell accepted it as a brake key, Pause could have
    // lost it, as the reset action loses its button in the controller test below.
    EXPECT_EQ(In().bindings()[InputAction::Pause].keys, (std::vector<KeyCode>{KeyCode::Escape}));

    // Into a level: Up no longer drives, I does.
    PrefStore::SetInt("Check", 1);
    PrefStore::SetInt("Mode", 1);
    PrefStore::SetInt("CurrentLevel", 1);
    Open(2);
    GameObject* canvas = rt->Find("Canvas/DrivingCanvas");
    // Waits frame by frame for the driving controls, for at most 3600 frames, so a level that
    // never shows them ends in the assertion and not in an endless loop.
    for (int i = 0; i < 60 * 60 && !canvas->activeInHierarchy(); ++i) rt->StepFrames(1);
    ASSERT_TRUE(canvas->activeInHierarchy()) << "the driving controls never came up";
    rt->StepSeconds(0.5f);
    // A plain pointer, fetched once the controls are up and good only while this level stays open.
    VehicleController* car = CarManager::instance->activePlayerVehicle.get();
    In().KeyDown(KeyCode::UpArrow);
    rt->StepSeconds(1);
    EXPECT_LT(car->currentSpeed, 1) << "Up was the gas key before";
    In().KeyUp(KeyCode::UpArrow);
    In().KeyDown(KeyCode::I);
    rt->StepSeconds(1.5f);
    EXPECT_GT(car->currentSpeed, 5) << "the rebound gas key drives";
    GameObject* hints = rt->Find("Canvas/DrivingCanvas/KeyHints");
    ASSERT_TRUE(hints && hints->activeInHierarchy());
    // rfind with position 0 tests for a beginning, so the hint text may go on after the brake
    // keys. The gas part has to read I/W, which shows that the hints are made from the live
    // bindings.
    EXPECT_EQ(hints->GetComponent<Text>()->text.rfind("I/W gas   Down/S brake, reverse", 0), 0u)
        << "the hints say the keys as bound now: " << hints->GetComponent<Text>()->text;
}

TEST_F(SettingsScreenTest, AControllerButtonReboundMovesFromItsOldActionAndResetRestoresAll) {
    OpenSettings();
    Press(std::string(kPanel) + "ControlsButton");
    Press(std::string(kControls) + "NitroButton");
    EXPECT_EQ(TextAt(std::string(kControls) + "NitroButton/Label"), "PRESS A BUTTON");
    // The wait goes on after this key, so the Y press in the next frame is what ends it. The
    // NitroKey label checked below shows that N was not taken into the key cell either.
    In().KeyDown(KeyCode::N);  // a key does not answer a controller cell
    rt->Step();
    In().GamepadButtonChange(GamepadButton::Y, true);
    rt->Step();
    In().GamepadButtonChange(GamepadButton::Y, false);
    rt->Step();
    // Y replaces X, the first nitro button, and RB stays as the second.
    EXPECT_EQ(TextAt(std::string(kControls) + "NitroButton/Label"), "Y / RB");
    // A button serves one action at a time, so Y leaves the reset action. It was the only button
    // there, and a cell with none left shows a dash.
    EXPECT_EQ(TextAt(std::string(kControls) + "ResetButton/Label"), "-") << "Y was the reset button";
    EXPECT_EQ(TextAt(std::string(kControls) + "NitroKey/Label"), "LeftShift / RightShift");
    // Y was released above, so this is a new press outside any wait. The actions are read after a
    // frame and while the button is still held.
    In().GamepadButtonChange(GamepadButton::Y, true);
    rt->Step();
    EXPECT_TRUE(In().action(InputAction::Nitro));
    EXPECT_FALSE(In().action(InputAction::Reset));
    In().GamepadButtonChange(GamepadButton::Y, false);

    Press(std::string(kControls) + "ResetBindingsButton");
    EXPECT_EQ(TextAt(std::string(kControls) + "NitroButton/Label"), "X / RB");
    EXPECT_EQ(TextAt(std::string(kControls) + "ResetButton/Label"), "Y");
    // After a reset the file holds an empty object, not a copy of the defaults: an action without
    // an entry is on its default keys and buttons.
    EXPECT_EQ(Saved()["bindings"], nlohmann::json::object());
    // The labels alone would not prove the reset, so Y is pressed once more to see that it reaches
    // the reset action again.
    In().GamepadButtonChange(GamepadButton::Y, true);
    rt->Step();
    EXPECT_TRUE(In().action(InputAction::Reset));

    Press(std::string(kControls) + "BackButton");
    EXPECT_FALSE(Active("Canvas/SettingsPanel/ControlsPanel"));
    EXPECT_TRUE(Active("Canvas/SettingsPanel/CloseButton"));
}

TEST_F(SettingsScreenTest, ABrokenValueShowsItsDefaultAndKeepsTheRest) {
    // An ofstream creates no folders, so this one has to exist first. The stream below is a
    // temporary that closes at the end of its statement, which puts the text on disk before Load
    // reads it.
    std::filesystem::create_directories(dir.path / "stunttracks");
    { std::ofstream(file) << R"({"version": 2, "musicVolume": 12, "effectsVolume": 0.3, "bindings": {"gas": {"keys": ["Nope"]}}})"; }
    // SetUp has already loaded once, so the log is emptied to let the counts of exactly one refer
    // to the load below.
    Log::ClearMemory();
    GameSettings::Current().Load(file);
    GameSettings::Current().Apply();
    // The message gives the path of the bad value inside the JSON and the default used instead. 12
    // is a number but lies outside 0 to 1; for the bindings the path goes down to index 0 of the
    // list.
    EXPECT_EQ(Log::Count(file + ": /musicVolume is not a number from 0 to 1; using the default (1)"), 1u);
    EXPECT_EQ(Log::Count(file + ": /bindings/gas/keys/0 is not a key name"), 1u);
    OpenSettings();
    EXPECT_EQ(TextAt(std::string(kPanel) + "MusicVolume/Value"), "Music 100%");
    EXPECT_EQ(TextAt(std::string(kPanel) + "EffectsVolume/Value"), "Effects 30%");
    EXPECT_FLOAT_EQ(AudioSystem::Get()->mixer().BusVolume(AudioBus::Effects), 0.3f);
    // The bad name was the only key listed, so the action gets its two default keys back and is
    // not left without any.
    EXPECT_EQ(In().bindings()[InputAction::Gas].keys, (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::W}));
}

// The real binary: what the settings screen set is there after a restart, and a broken file
// is named on stderr once while the game starts with the defaults for the broken key.
TEST(SettingsRestartTest, TheBinaryKeepsTheSettingsOverARestartAndReportsABrokenFile) {
    test::TempDir dir("settingsrun");
    // The three runs share this folder, which is how the second one finds what the first one
    // saved. It is removed before and after, so neither an earlier run nor this test leaves
    // settings behind.
    const std::filesystem::path config = test::ChildHome() / "config" / "stunttracks";
    std::filesystem::remove_all(config);
    // A script line is a time in seconds followed by a command. These two open every run: the
    // daily reward panel has to be closed before the settings button can be pressed.
    const std::string open = "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"  // closed by 1 s
                             "1.5 click Canvas/MainPanel/SettingsButton\n";
    auto r = test::RunScript(dir, "first", open +
                                               "2.0 click Canvas/SettingsPanel/MusicVolume/Down\n"
                                               "2.2 click Canvas/SettingsPanel/MusicVolume/Down\n"
                                               "2.4 click Canvas/SettingsPanel/GhostOnSwitch\n"
                                               "2.6 quit\n",
                             {"--scene", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FLOAT_EQ(test::ReadJson((config / "settings.json").string()).value("musicVolume", -1.0f), 0.8f) << r.err;
    // This run presses none of the settings, so what it dumps can only come from the file. The
    // dump comes a tenth of a second before the quit.
    r = test::RunScript(dir, "second", open + "2.0 dump " + (dir / "second.json") + "\n2.1 quit\n", {"--scene", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json dump = test::ReadJson(dir / "second.json");
    // Captures dump by reference, so after dump is reassigned below the same lambda reads the
    // third run's objects.
    const auto textOf = [&](const std::string& path) { return dump["objects"][path]["components"]["Text"]["text"]; };
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(textOf("Canvas/SettingsPanel/MusicVolume/Value"), "Music 80%") << dump["objects"]["Canvas/SettingsPanel/MusicVolume/Value"];
    EXPECT_EQ(dump["objects"]["Canvas/SettingsPanel/GhostOffSwitch"]["active"], true);

    { std::ofstream(config / "settings.json") << R"({"musicVolume": "half", "ghost": false})"; }
    // The file now holds a word where a number belongs, next to a valid ghost value. The run still
    // has to end with exit code 0.
    r = test::RunScript(dir, "third", open + "2.0 dump " + (dir / "third.json") + "\n2.1 quit\n", {"--scene", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string message = (config / "settings.json").string() + ": /musicVolume is not a number from 0 to 1";
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    // The first and the last occurrence are the same, so there is just one. Two failed searches
    // would be equal as well, which is why the line above first checks that the message is there.
    EXPECT_EQ(r.err.find(message), r.err.rfind(message)) << "said once";
    dump = test::ReadJson(dir / "third.json");
    EXPECT_EQ(textOf("Canvas/SettingsPanel/MusicVolume/Value"), "Music 100%");
    EXPECT_EQ(dump["objects"]["Canvas/SettingsPanel/GhostOffSwitch"]["active"], true) << "the good key is kept";
    std::filesystem::remove_all(config);
}

}  // namespace
}  // namespace st
