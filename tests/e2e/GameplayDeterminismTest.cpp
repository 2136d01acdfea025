// Headless play repeats itself: the same seed, profile and inputs give the same game, down to
// every field of every object at the end. The run takes level 2 through its intro, checkpoint
// tutorial and kicker with steering and nitro, so physics, the car manager, pickups and
// triggers all have a say.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/RunBinary.h"

namespace st {
namespace {
using test::RunGame;
using test::TempDir;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GameplayDeterminism, TwoRunsWithTheSameSeedAndInputsEndInTheSameState) {
    TempDir dir("determinism");
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        const auto dump = dir / ("end" + std::to_string(run) + ".json");
        const auto script = dir / ("s" + std::to_string(run) + ".script");
        std::ofstream(script) << "0 set UnlockedLevels 3\n"
                                 "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"  // closed by 1 s
                                 "1.5 click Canvas/MainPanel/PlayButton\n"
                                 "2.5 click Canvas/LevelsPanel/NormalLevels/Level2\n"
                                 "3.5 click Canvas/LevelsPanel/LoadButton\n"
                                 "7 input gas 1\n"
                                 "21 click Canvas/CheckpointTutorialPanel/OkButton\n"
                                 "22 input left 0.4\n"
                                 "22.3 input left 0\n"
                                 "23 input nitro 1\n"
                                 "25 dump "
                              << dump << "\n25.5 quit\n";
        auto r = RunGame({"--headless", "--offline", "--seed", "7", "--script", script, "--profile",
                          dir / ("p" + std::to_string(run) + ".sqlite")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        dumps[run] = ReadText(dump);
    }
    ASSERT_FALSE(dumps[0].empty());
    // The car got going, past the checkpoint tutorial and the kicker, so the sameness is not that
    // of two cars standing still. (Steering 0.1 s later moves the car by metres by this point.)
    auto d = test::ReadJson(dir / "end0.json");
    EXPECT_GT(d["objects"]["Cars/Rookie"]["components"]["Transform"]["position"][2].get<double>(), 100.0);
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the two runs' dumps differ";
}

}  // namespace
}  // namespace st
