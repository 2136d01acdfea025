// The driving controls as a headless script drives them, read back from state dumps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>

#include "support/RunBinary.h"

namespace st {
namespace {
using json = nlohmann::json;

// Level 1: three seconds of brake at a standstill, the gas, one second of nitro, then a failure
// that switches the driving controls off.
TEST(DrivingScript, BrakeReversesNitroBurnsHalfTheGaugeAndSwitchedOffControlsDropTheGas) {
    test::TempDir dir("drivingscript");
    // Where a dump shares its time with an input or a call, it is listed first and has to show the
    // state before it: still.json is the car before the brake, and later.json must read the gas at
    // 1 although LevelFailed is called at 10 as well. Keep that order when adding steps. Check is
    // set at once so that the checkpoint tutorial counts as already seen and can't stop the clock.
    std::ofstream(dir / "s.script") << "0 set Check 1\n"
                                       "2 dump " << (dir / "still.json") << "\n"
                                       "2 input brake 1\n"
                                       "5 dump " << (dir / "reversed.json") << "\n"
                                       "5 input brake 0\n"
                                       "5.5 input gas 1\n"
                                       "8 input nitro 1\n"
                                       "9 input nitro 0\n"
                                       "9.1 dump " << (dir / "burnt.json") << "\n"
                                       "10 dump " << (dir / "later.json") << "\n"
                                       "10 call LevelManager.LevelFailed\n"
                                       "10.5 dump " << (dir / "off.json") << "\n"
                                       "11 quit\n";
    // Scene 2 is the levels scene, entered directly, so the script's times don't include a way
    // through the menu.
    auto r = test::RunGame({"--headless", "--offline", "--scene", "2", "--script", dir / "s.script", "--profile",
                            dir / "p.sqlite"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto car = [](const json& d) { return d["objects"]["Cars/Rookie"]["components"]; };
    const auto gauge = [](const json& d) {
        return d["objects"]["Canvas/GamePlayPanel/NitroGauge/Fill"]["components"]["Image"]["fillAmount"].get<double>();
    };
    const json still = test::ReadJson(dir / "still.json"), reversed = test::ReadJson(dir / "reversed.json");
    const json burnt = test::ReadJson(dir / "burnt.json"), later = test::ReadJson(dir / "later.json");
    const json off = test::ReadJson(dir / "off.json");
    // The helpers index const objects, where looking up a missing key is undefined and does not
    // yield null. A dump that is no object therefore has to end the test here.
    ASSERT_TRUE(still.is_object() && reversed.is_object() && burnt.is_object() && later.is_object() && off.is_object())
        << r.err;

    // The car faces +z at the start: backwards is -z.
    const double z0 = car(still)["Transform"]["worldPosition"][2], z1 = car(reversed)["Transform"]["worldPosition"][2];
    // Reversing lowers z: a car that stood at z = 10 has to be at 7 or less.
    EXPECT_LE(z1, z0 - 3.0) << "three seconds of brake at a standstill reverse at least 3 m";

    EXPECT_NEAR(gauge(burnt), 0.5, 0.05) << "a second of nitro burns about half the gauge";
    EXPECT_FALSE(burnt["objects"]["Managers"]["components"]["CarManager"]["isNitro"]);
    // Compared with the earlier reading, not with 0.5, to show that the burning has stopped. At
    // half a gauge a second, the 0.9 s between the dumps would have taken another 0.45.
    EXPECT_NEAR(gauge(later), gauge(burnt), 1e-3) << "and then stops";

    // The HUD's dial follows the speed, and the map's dot the car along the drawn centre line.
    const auto dial = [](const json& d) {
        return d["objects"]["Canvas/GamePlayPanel/SpeedBox"]["components"]["DialGauge"]["value"].get<double>();
    };
    const auto map = [](const json& d) { return d["objects"]["Canvas/GamePlayPanel/MiniMap/Track"]["components"]["MiniMap"]; };
    EXPECT_LT(dial(still), 0.02);
    EXPECT_GT(dial(later), 0.15);
    // A dot needs a line to follow, so the map must hold a real outline before the marker's
    // movement means anything.
    EXPECT_GE(map(later)["points"].size(), 10u);
    EXPECT_TRUE(map(later)["showMarker"].get<bool>());
    // The straight distance between the two marker positions, so the check holds whichever way the
    // track runs on the map.
    const double moved = std::hypot(map(later)["marker"][0].get<double>() - map(still)["marker"][0].get<double>(),
                                    map(later)["marker"][1].get<double>() - map(still)["marker"][1].get<double>());
    EXPECT_GT(moved, 0.02);

    EXPECT_FALSE(off["objects"]["Canvas/DrivingCanvas"]["active"]);
    // The script never lets go of the gas, so the fall from 1 here to 0 in the last dump can only
    // come from the controls being switched off.
    EXPECT_EQ(car(later)["VehicleController"]["gasInput"], 1.0);
    EXPECT_EQ(car(off)["VehicleController"]["gasInput"], 0.0) << "the gas reads 0 half a second after";
}

}  // namespace
}  // namespace st
