// The bindings file: the shipped one is the defaults, and a broken one is named, located and
// replaced by the defaults, never a crash.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/input/InputBindings.h"
#include "support/RunBinary.h"

namespace st {
namespace {

// Compares by position: the same keys listed in another order count as different. The number of
// axes is checked before the inner loop, which indexes both lists with one counter.
bool Same(const InputBindings& a, const InputBindings& b) {
    if (a.deadzone != b.deadzone) return false;
    for (size_t i = 0; i < a.actions.size(); ++i) {
        const auto &x = a.actions[i], &y = b.actions[i];
        if (x.keys != y.keys || x.buttons != y.buttons || x.axes.size() != y.axes.size()) return false;
        for (size_t k = 0; k < x.axes.size(); ++k)
            if (x.axes[k].axis != y.axes[k].axis || x.axes[k].positive != y.axes[k].positive) return false;
    }
    return true;
}

TEST(InputBindingsTest, TheShippedFileIsTheDefaults) {
    // Load also returns the defaults when it cannot use the file, logging a line as it does. The
    // log must therefore be empty, or a missing or broken file would pass the comparison below.
    Log::ClearMemory();
    const InputBindings b = InputBindings::Load(Assets::Root() + "/input/bindings.json");
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_TRUE(Same(b, InputBindings::Defaults()));
}

TEST(InputBindingsTest, ProblemsAreLocated) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // Paths count from 0, so "Hyperspace", the second key of gas, is at keys/1. "LeftX" fails for
    // want of a sign, "-Wheel" for its axis name.
    const Case cases[] = {
        {R"({"actions": {"gas": {"keys": ["Up", "Hyperspace"]}}})", "/actions/gas/keys/1: unknown key \"Hyperspace\""},
        {R"({"actions": {"jump": {"keys": ["Space"]}}})", "/actions/jump: unknown action"},
        {R"({"actions": {"left": {"axes": ["LeftX"]}}})", "/actions/left/axes/0: expected \"+Axis\" or \"-Axis\""},
        {R"({"actions": {"left": {"axes": ["-Wheel"]}}})", "/actions/left/axes/0:"},
        {R"({"actions": {"nitro": {"buttons": ["Turbo"]}}})", "/actions/nitro/buttons/0: unknown controller button"},
        {R"({"actions": {"nitro": {"pedals": []}}})", "/actions/nitro/pedals: unknown key"},
        {R"({"deadzone": 1.5})", "/deadzone: expected a number"},
        {R"({"actions": []})", "/actions: expected an object"},
        {R"([1, 2])", "/: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        InputBindings b;
        std::string err;
        // These texts are well-formed JSON, so the errors come from Parse and not from the JSON
        // library.
        EXPECT_FALSE(InputBindings::Parse(nlohmann::json::parse(c.doc), b, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

TEST(InputBindingsTest, AnActionTheFileNamesReplacesOnlyThatAction) {
    InputBindings b;
    std::string err;
    ASSERT_TRUE(InputBindings::Parse(nlohmann::json::parse(R"({"actions": {"nitro": {"keys": ["N"]}}})"), b, err));
    EXPECT_EQ(b[InputAction::Nitro].keys, std::vector<KeyCode>{KeyCode::N});
    // The entry is replaced as a whole: giving only keys leaves nitro without buttons instead of
    // merging with the defaults.
    EXPECT_TRUE(b[InputAction::Nitro].buttons.empty());
    EXPECT_EQ(b[InputAction::Gas].keys, InputBindings::Defaults()[InputAction::Gas].keys);
}

TEST(InputBindingsTest, ABrokenFileLogsOnceAndFallsBackToTheDefaults) {
    test::TempDir dir("bindings");
    const std::string path = dir / "bindings.json";
    // The first text breaks off and is not JSON at all; the second is valid JSON with a number
    // where a key name belongs. Both must end in the same fallback.
    for (const char* text : {"{ \"actions\": { \"gas\": ", R"({"actions": {"gas": {"keys": [42]}}})"}) {
        SCOPED_TRACE(text);
        std::ofstream(path) << text;
        // Cleared on each round, so that the single line counted below belongs to this text.
        Log::ClearMemory();
        const InputBindings b = InputBindings::Load(path);
        // Stops here if there is no line, since the next checks read the first one.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(path), std::string::npos) << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find("using the default bindings"), std::string::npos);
        EXPECT_TRUE(Same(b, InputBindings::Defaults()));
    }
}

TEST(InputBindingsTest, AxesCountOnlyPastTheDeadZone) {
    InputBindings b = InputBindings::Defaults();
    b.deadzone = 0.2f;
    const InputBindings::AxisHalf right{GamepadAxis::LeftX, true}, left{GamepadAxis::LeftX, false};
    EXPECT_EQ(b.AxisAmount(right, 0.15f), 0.0f);
    // What lies past the dead zone is stretched back to 0..1: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // Movement thus begins at zero instead of jumping to 0.2.
    EXPECT_NEAR(b.AxisAmount(right, 0.6f), 0.5f, 1e-6f);
    EXPECT_EQ(b.AxisAmount(right, 1.0f), 1.0f);
    // Each half of an axis answers to its own sign only, so a full push right gives the left half
    // nothing, and -1 gives it 1.
    EXPECT_EQ(b.AxisAmount(left, 1.0f), 0.0f);
    EXPECT_EQ(b.AxisAmount(left, -1.0f), 1.0f);
}

}  // namespace
}  // namespace st
