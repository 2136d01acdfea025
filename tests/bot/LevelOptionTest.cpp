// `--level FILE` plays a layout straight away in the levels scene; `--bot` drives it. A broken
// layout stops the game before anything runs, naming the file, the JSON path and the problem.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "support/RunBinary.h"

namespace st {
namespace {

using test::RunGame;
using test::TempDir;

TEST(LevelOption, PlaysALayoutFileWithTheBotDriving) {
    TempDir dir("level");
    const std::string layout = dir / "mine.json";
    std::ofstream(layout) << R"({ "width": 14, "pieces": [ { "kind": "straight", "length": 80 },
        { "kind": "curve", "angle": 45, "radius": 60 }, { "kind": "straight", "length": 100 } ],
      "items": [ { "kind": "coins", "s": 10, "count": 5, "spacing": 10 } ] })";
    auto r = RunGame({"--headless", "--offline", "--level", layout, "--bot", "--seconds", "20", "--dump",
                      dir / "out.json", "--profile", dir / "p.sqlite"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json d = test::ReadJson(dir / "out.json");
    const auto& objects = d["objects"];
    EXPECT_EQ(d["scene"], 2);
    // The first level's root was built from the file: its road has the file's three pieces.
    ASSERT_TRUE(objects.contains("Level/LevelRoots/Level1/Track/Road/P2_0")) << "no road of the layout";
    EXPECT_FALSE(objects.contains("Level/LevelRoots/Level1/Track/Road/P3_0"));
    // The bot drove it to its finish and took the coins on its line.
    EXPECT_EQ(objects["Managers"]["components"]["LevelManager"]["levelCleared"], true);
    EXPECT_GE(objects["Managers"]["components"]["LevelManager"]["coinsCollected"].get<int>(), 3);
}

TEST(LevelOption, ABrokenLayoutStopsTheGameNamingWhereItIsWrong) {
    TempDir dir("level");
    const std::string layout = dir / "broken.json";
    std::ofstream(layout) << R"({ "pieces": [ { "kind": "straight", "length": 80 }, { "kind": "corkscrew" } ] })";
    auto r = RunGame({"--headless", "--offline", "--level", layout, "--seconds", "1", "--profile", dir / "p.sqlite"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("broken.json: /pieces/1/kind: unknown piece \"corkscrew\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace st
