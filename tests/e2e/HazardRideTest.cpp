// Level 2 on the gas alone, from the menu: through the hammer gate, carried over the bridge on
// the rolling ball and over the tilting piece, read back from state dumps taken along the way.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "support/RunBinary.h"

namespace st {
namespace {
using nlohmann::json;

const char* const kOpenLevelTwo = "0 set Coins 500\n"
                                  "0 set UnlockedLevels 2\n"
                                  "3 click Canvas/DailyRewardPanel/ClaimButton\n"
                                  "4 click Canvas/MainPanel/PlayButton\n"
                                  "5 click Canvas/LevelsPanel/NormalLevels/Level2\n"
                                  // the level's interstitial covers the menu until it is closed
                                  "7.1 click HouseAds/Interstitial/Close\n"
                                  "7.2 click Canvas/LevelsPanel/LoadButton\n"
                                  // the checkpoint tutorial counts as seen: this run is about the road
                                  "7 set Check 1\n"
                                  "7 input gas 1\n";
constexpr float kFirst = 10, kLast = 30, kEvery = 0.5f;
const std::string kRoot = "Level/LevelRoots/Level2/";

// One moment of the run, as the dump tells it.
struct Moment {
    float t = 0;
    Vec3 car{0};
    bool kinematic = false, bridgeCamera = false, chaseCamera = false, drivingControls = false, soundOn = false;
    float tilt = 0;  // the tilting piece's roll, degrees (-180..180)
};

const json& Components(const json& dump, const std::string& path) { return dump["objects"][path]["components"]; }

Moment Read(const json& d, float t) {
    Moment m;
    m.t = t;
    for (auto& [path, o] : d["objects"].items())
        if (path.rfind("Cars/", 0) == 0 && path.find('/', 5) == std::string::npos && o["active"].get<bool>()) {
            const json& p = o["components"]["Transform"]["position"];
            m.car = Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            m.kinematic = o["components"]["Rigidbody"]["isKinematic"];
        }
    for (auto& [path, o] : d["objects"].items()) {
        if (path.rfind(kRoot, 0) != 0) continue;
        if (path.ends_with("/BridgeRide/Sphere/BridgeCamera")) m.bridgeCamera = o["active"];
        if (path.ends_with("/HammerGate/SoundZone")) m.soundOn = o["components"]["hammersound"]["startsound"];
        if (path.ends_with("/TiltingPiece/Piece")) {
            float roll = o["components"]["Transform"]["rotation"][2];
            m.tilt = roll > 180 ? roll - 360 : roll;
        }
    }
    m.chaseCamera = Components(d, "DrivingCamera")["Camera"]["enabled"];
    m.drivingControls = d["objects"]["Canvas/DrivingCanvas"]["active"];
    return m;
}

TEST(HazardRide, GasAloneTakesTheCarThroughTheHammerGateOverTheBridgeAndTheTiltingPiece) {
    test::TempDir dir("hazardride");
    {
        std::ofstream s(dir / "s.script");
        s << kOpenLevelTwo;
        for (float t = kFirst; t <= kLast + 1e-3f; t += kEvery) s << t << " dump " << (dir / ("d" + std::to_string(static_cast<int>(t * 10)) + ".json")) << "\n";
        s << kLast + 0.5f << " quit\n";
    }
    const test::RunResult run = test::RunGame({"--headless", "--online", "--device-memory-mb", "4096", "--seed", "7", "--script",
                                               dir / "s.script", "--profile", dir / "p.sqlite", "--log", dir / "log.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<Moment> ride;
    for (float t = kFirst; t <= kLast + 1e-3f; t += kEvery) {
        const json d = test::ReadJson(dir / ("d" + std::to_string(static_cast<int>(t * 10)) + ".json"));
        ASSERT_TRUE(d.is_object()) << "no dump at " << t;
        ride.push_back(Read(d, t));
    }

    // The hammer gate at the start: its slams are heard between its two zones only.
    bool heardBetween = false, silentAfter = true;
    for (const Moment& m : ride) {
        if (m.car.z > 15 && m.car.z < 37) heardBetween = heardBetween || m.soundOn;
        if (m.car.z > 41) silentAfter = silentAfter && !m.soundOn;
    }
    EXPECT_TRUE(heardBetween);
    EXPECT_TRUE(silentAfter);

    // The bridge (at 160..220 m): kinematic while carried, the bridge camera on and the driving
    // camera and controls off; dynamic again after it, and the bridge camera back off.
    int carried = 0, after = 0;
    for (const Moment& m : ride) {
        SCOPED_TRACE(m.t);
        if (m.kinematic) {
            ++carried;
            EXPECT_GT(m.car.z, 160);
            EXPECT_LT(m.car.z, 222);
            EXPECT_TRUE(m.bridgeCamera);
            EXPECT_FALSE(m.chaseCamera);
            EXPECT_FALSE(m.drivingControls);
        } else if (m.car.z > 222) {
            ++after;
            EXPECT_FALSE(m.bridgeCamera);
            EXPECT_TRUE(m.chaseCamera);
            EXPECT_TRUE(m.drivingControls);
        }
    }
    EXPECT_GE(carried, 2) << "the ride was seen in the dumps";
    EXPECT_GE(after, 4);

    // The tilting piece (240..264 m) lies flat until the car comes, then rolls 8 degrees; the car
    // drives on past it.
    for (const Moment& m : ride) {
        if (m.car.z < 230) {
            EXPECT_NEAR(m.tilt, 0, 0.01) << m.t;
        }
    }
    EXPECT_NEAR(ride.back().tilt, -8, 0.05);
    EXPECT_GT(ride.back().car.z, 300);
}

}  // namespace
}  // namespace st
