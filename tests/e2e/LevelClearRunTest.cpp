#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace st {
namespace {
using nlohmann::json;
using test::RunGame;
using test::TempDir;

// From the boot, through the menu, into level 1 of the levels mode, as a player would get there.
// The loader waits for the ads when online; the menu is up well before 4 s.
const char* const kOpenLevelOne = "0 set Coins 500\n"
                                  "0 set UnlockedLevels 1\n"
                                  "2 click Canvas/DailyRewardPanel/ClaimButton\n"
                                  "4 click Canvas/MainPanel/PlayButton\n"
                                  "5 click Canvas/LevelsPanel/NormalLevels/Level1\n"
                                  // the level's interstitial covers the menu until it is closed
                                  "7.1 click HouseAds/Interstitial/Close\n"
                                  "7.2 click Canvas/LevelsPanel/LoadButton\n";

constexpr int kLoginReward = 500;  // the first menu visit of a run pays the ladder's first step

std::vector<std::string> EventNames(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line, nullptr, false);
        if (e.is_object() && e.contains("name") && e["name"].is_string()) names.push_back(e["name"]);
    }
    return names;
}

// The value of a reference field in the dump, as the path of the object it names ("" when unset).
std::string RefPath(const json& field) {
    if (field.is_string()) return field;
    if (field.is_object() && field.contains("path") && field["path"].is_string()) return field["path"];
    return "";
}

const json& LevelManagerOf(const json& dump) { return dump["objects"]["Managers"]["components"]["LevelManager"]; }

struct LevelRun {
    TempDir dir{"levelclear"};
    json mid, end;
    std::vector<std::string> events;
    test::RunResult result;

    explicit LevelRun(const std::string& driving) {
        std::ofstream(dir / "s.script") << kOpenLevelOne << driving << "10.2 dump " << (dir / "mid.json") << "\n"
                                        << "40 quit\n";
        result = RunGame({"--headless", "--online", "--device-memory-mb", "4096", "--seed", "7", "--script",
                          dir / "s.script", "--profile", dir / "p.sqlite", "--analytics", dir / "a.jsonl", "--dump",
                          dir / "end.json", "--log", dir / "log.txt"});
        mid = test::ReadJson(dir / "mid.json");
        end = test::ReadJson(dir / "end.json");
        events = EventNames(dir / "a.jsonl");
    }
};

TEST(LevelClearRun, DrivingLevelOneToTheFinishPaysTheRewardUnlocksLevelTwoAndShowsTheClearPanel) {
    // The first level is one straight road: holding the gas is all it takes.
    LevelRun run("7 input gas 1\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.end.is_object()) << "no state dump";
    EXPECT_EQ(run.end["scene"], 2);
    EXPECT_EQ(run.end["prefs"]["Mode"], 1);
    EXPECT_EQ(run.end["prefs"]["CurrentLevel"], 1);

    // Two seconds into the level: driving, nothing paid or unlocked yet.
    ASSERT_TRUE(run.mid.is_object());
    EXPECT_EQ(run.mid["scene"], 2);
    EXPECT_FALSE(LevelManagerOf(run.mid)["levelCleared"]);
    EXPECT_EQ(run.mid["prefs"]["Coins"], 500 + kLoginReward);
    EXPECT_EQ(run.mid["prefs"]["UnlockedLevels"], 1);

    const json& lm = LevelManagerOf(run.end);
    EXPECT_TRUE(lm["levelCleared"]);
    // The reward: 10 a coin picked up, 10 an air-bonus point, plus 1000, added to the balance once.
    const int coins = lm["coinsCollected"];
    const double air = run.end["objects"]["Managers"]["components"]["CarManager"]["TotalAirbonus"];
    const int reward = 10 * coins + static_cast<int>(10 * air) + 1000;
    EXPECT_EQ(run.end["prefs"]["Coins"], 500 + kLoginReward + reward);
    EXPECT_EQ(run.end["prefs"]["UnlockedLevels"], 2);

    const std::string panel = RefPath(lm["LevelClearPanel"]);
    ASSERT_FALSE(panel.empty()) << "the levels scene sets no LevelManager.LevelClearPanel";
    ASSERT_TRUE(run.end["objects"].contains(panel)) << panel;
    EXPECT_TRUE(run.end["objects"][panel]["activeInHierarchy"]) << panel << " is not shown";
    // Its total line shows what was paid.
    const std::string total = RefPath(lm["totalcoinsearned"]);
    ASSERT_TRUE(run.end["objects"].contains(total)) << "LevelManager.totalcoinsearned: \"" << total << "\"";
    EXPECT_EQ(run.end["objects"][total]["components"]["Text"]["text"], std::to_string(reward)) << total;

    // The level's start and clear events reached the analytics file, in that order.
    const auto at = [&](const std::string& name) {
        return std::find(run.events.begin(), run.events.end(), name) - run.events.begin();
    };
    const auto n = static_cast<long>(run.events.size());
    EXPECT_LT(at("user_1mode_start_level_1"), n);
    EXPECT_LT(at("user_1mode_clear_level_1"), n);
    EXPECT_LT(at("user_1mode_start_level_1"), at("user_1mode_clear_level_1"));
}

TEST(LevelClearRun, WithoutTheGasTheCarNeverReachesTheFinish) {
    LevelRun run("");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.end.is_object());
    EXPECT_EQ(run.end["scene"], 2);
    EXPECT_FALSE(LevelManagerOf(run.end)["levelCleared"]);
    EXPECT_EQ(run.end["prefs"]["Coins"], 500 + kLoginReward);
    EXPECT_EQ(run.end["prefs"]["UnlockedLevels"], 1);
    for (const std::string& e : run.events) EXPECT_EQ(e.find("_clear_level_"), std::string::npos) << e;
}

}  // namespace
}  // namespace st
