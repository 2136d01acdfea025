// The settings file: every value the settings screen sets comes back after a restart, a bad
// value is reported once by file and key and only that key falls back, and keys of a newer
// game survive a save.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "shell/GameSettings.h"
#include "support/CaseName.h"
#include "support/RunBinary.h"

namespace st {
namespace {

// Gives each test its own settings file in a temporary directory and an empty log, so that message
// counts start from zero.
class GameSettingsTest : public ::testing::Test {
protected:
    // Must stay declared before file, whose initialiser uses it.
    test::TempDir dir{"gamesettings"};
    std::string file = dir / "settings.json";
    void SetUp() override {
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        Log::ClearMemory();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Load reads it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    nlohmann::json Saved() { return test::ReadJson(file); }
};

TEST_F(GameSettingsTest, EverySettingSurvivesASaveAndKeysOfANewerGameAreKept) {
    Write(R"({"version": 3, "hudScale": 1.5, "ghost": true})");
    GameSettings s;
    s.Load(file);
    EXPECT_TRUE(Log::Contains("written by a newer game (version 3)"));
    // Each value set here differs from its default, so a setting lost on the way would show up
    // after the reload.
    s.musicVolume = 0.3f;
    s.effectsVolume = 0.0f;
    s.fullscreen = true;
    s.vsync = false;
    s.resolutionScale = 0.7f;
    s.ghost = false;
    s.Rebind(InputAction::Gas, KeyCode::I);
    s.Rebind(InputAction::Nitro, GamepadButton::Y);
    ASSERT_TRUE(s.Save());
    // Save puts this game's own version in place of the 3 that was read, while the unknown
    // hudScale stays.
    EXPECT_EQ(Saved()["version"], GameSettings::kVersion);
    EXPECT_EQ(Saved()["hudScale"], 1.5) << "a newer game's key is not lost";

    GameSettings back;
    back.Load(file);
    EXPECT_FLOAT_EQ(back.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(back.effectsVolume, 0.0f);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.vsync);
    EXPECT_FLOAT_EQ(back.resolutionScale, 0.7f);
    EXPECT_FALSE(back.ghost);
    const InputBindings b = back.Bindings();
    // Rebind replaces the first key and keeps the rest: the shipped UpArrow, W becomes I, W.
    EXPECT_EQ(b[InputAction::Gas].keys, (std::vector<KeyCode>{KeyCode::I, KeyCode::W}));
    EXPECT_EQ(b[InputAction::Gas].axes.size(), 1u) << "the trigger still gives gas";
    EXPECT_EQ(b[InputAction::Nitro].buttons, (std::vector<GamepadButton>{GamepadButton::Y, GamepadButton::RightShoulder}));
    EXPECT_TRUE(b[InputAction::Reset].buttons.empty()) << "Y left the action it drove before";
}

TEST_F(GameSettingsTest, RebindingBackToTheShippedKeysLeavesNoOverride) {
    GameSettings s;
    s.Rebind(InputAction::Gas, KeyCode::A);  // A was a steering key
    // A key drives one action at a time, so giving A to Gas cuts Left from LeftArrow, A down to
    // LeftArrow.
    EXPECT_EQ(s.Bindings()[InputAction::Left].keys, (std::vector<KeyCode>{KeyCode::LeftArrow}));
    // Gas lets go of A here, but A does not return to Left by itself; only ResetBindings brings it
    // back.
    s.Rebind(InputAction::Gas, KeyCode::UpArrow);
    s.Rebind(InputAction::Left, KeyCode::LeftArrow);
    s.Rebind(InputAction::Left, KeyCode::LeftArrow);  // the same key twice is one entry
    EXPECT_EQ(s.Bindings()[InputAction::Left].keys, (std::vector<KeyCode>{KeyCode::LeftArrow}));
    s.ResetBindings();
    // An empty optional means no override, and Bindings() then answers with the shipped keys.
    EXPECT_FALSE(s.keys[static_cast<size_t>(InputAction::Left)].has_value());
    EXPECT_EQ(s.Bindings()[InputAction::Left].keys, (std::vector<KeyCode>{KeyCode::LeftArrow, KeyCode::A}));
}

// One row of the bad value table. The json text is a bare member without outer braces, since the
// test pastes it in as the last member of an object. The message may stop short of the full log
// line, as the rows without the "using the default" ending do.
struct BadCase {
    const char* what;
    const char* json;     // one bad key beside good ones
    const char* message;  // after "<file>: "
};

// Joins the fixture's temporary file and clean log with gtest's parameter access, so GetParam()
// yields the row.
class GameSettingsBadValue : public GameSettingsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(GameSettingsBadValue, IsReportedOnceAndOnlyThatKeyFallsBack) {
    const BadCase& c = GetParam();
    // Every case keeps the ghost off and the music at 40 %, which must survive the bad key.
    Write(std::string(R"({"ghost": false, "musicVolume": 0.4, )") + c.json + "}");
    GameSettings s;
    s.Load(file);
    EXPECT_EQ(Log::Count(file + ": " + c.message), 1u) << testing::PrintToString(Log::Lines());
    EXPECT_FALSE(s.ghost);
    // An untouched object supplies the expected values, so the same checks cover the key that fell
    // back and the ones the file never named.
    const GameSettings defaults;
    // 0.4 is not the default of 1, so this proves the good key was kept and the whole file was not
    // dropped.
    EXPECT_FLOAT_EQ(s.musicVolume, 0.4f);
    EXPECT_FLOAT_EQ(s.effectsVolume, defaults.effectsVolume);
    EXPECT_FLOAT_EQ(s.resolutionScale, defaults.resolutionScale);
    EXPECT_EQ(s.vsync, defaults.vsync);
    EXPECT_EQ(s.fullscreen, defaults.fullscreen);
    // In the "Warp" row the valid "Up" beside it is not kept alone: one bad name sends the action
    // back to its full shipped set, UpArrow and W.
    EXPECT_EQ(s.Bindings()[InputAction::Gas].keys, (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::W}));
    // Nothing is written until the player changes something.
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bad text must still be there word for word, which shows that Load did not write a
    // corrected file.
    EXPECT_NE(text.find(c.json), std::string::npos);
}

// The numbers in the binding messages are array positions from 0, so "Warp", second in its list,
// is reported as keys/1. The what texts become the test names and must stay distinct, as gtest
// refuses duplicates.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameSettingsBadValue,
    ::testing::Values(
        BadCase{"effects volume above full", R"("effectsVolume": 7)", "/effectsVolume is not a number from 0 to 1; using the default (1)"},
        BadCase{"effects volume a word", R"("effectsVolume": "loud")", "/effectsVolume is not a number from 0 to 1"},
        BadCase{"effects volume below zero", R"("effectsVolume": -0.1)", "/effectsVolume is not a number from 0 to 1"},
        BadCase{"resolution scale under the least", R"("resolutionScale": 0.2)", "/resolutionScale is not a number from 0.5 to 1; using the default (1)"},
        BadCase{"fullscreen a word", R"("fullscreen": "yes")", "/fullscreen is not true or false; using the default (false)"},
        BadCase{"vsync a number", R"("vsync": 1)", "/vsync is not true or false; using the default (true)"},
        BadCase{"version a word", R"("version": "two")", "/version is not a whole number from 1"},
        BadCase{"binding an unknown key", R"("bindings": {"gas": {"keys": ["Up", "Warp"]}})",
                "/bindings/gas/keys/1 is not a key name (\"Warp\"); using the default bindings there"},
        BadCase{"binding an unknown button", R"("bindings": {"gas": {"buttons": ["Z"]}})",
                "/bindings/gas/buttons/0 is not a controller button name"},
        BadCase{"binding an unknown action", R"("bindings": {"warp": {"keys": ["I"]}})", "/bindings/warp is not an action"},
        BadCase{"bindings not an object", R"("bindings": [1, 2])", "/bindings is not an object of actions"}),
    [](const auto& info) { return test::CaseName(info.param.what); });

// Covers a text cut off in the middle, valid JSON of the wrong kind, and an empty file. All three
// must give the same single message.
TEST_F(GameSettingsTest, AFileThatIsNoJsonObjectReadsAsTheDefaults) {
    for (const char* text : {"{\"ghost\": fal", "[true]", ""}) {
        Write(text);
        Log::ClearMemory();
        GameSettings s;
        // Set away from the default on purpose: Load has to put 1 back, not merely leave the
        // fields as they were.
        s.musicVolume = 0.2f;
        s.Load(file);
        EXPECT_EQ(Log::Count(file + ": is not a JSON object; using the default settings"), 1u) << text;
        EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
        EXPECT_TRUE(s.ghost);
    }
}

}  // namespace
}  // namespace st
