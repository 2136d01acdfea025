// A recorded run plays back to the same state: the level run below steers, burns nitro and is
// respawned, and its replay, started from another profile and without the script, ends in a
// dump equal byte for byte. A replay is refused when the level it was recorded on changed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "support/RunBinary.h"

namespace st {
namespace {
namespace fs = std::filesystem;
using test::RunGame;
using test::TempDir;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Level 2's road as a player's own track, without its hazards (the bridge ride would carry
        // the car on past where the checks below expect it).
        nlohmann::json track = test::ReadJson((fs::path(STUNT_SOURCE_ASSETS) / "levels/level2.json").string());
        nlohmann::json& items = track["items"];
        for (auto it = items.begin(); it != items.end();) it = (*it)["kind"] == "hazard" ? items.erase(it) : it + 1;
        std::ofstream(dir / "track.json") << track.dump(1);
        std::ofstream(dir / "s.script") << "0 set Coins 1234\n"
                                           "4 input gas 1\n"
                                           "6 input right 0.6\n"
                                           "6.4 input right 0\n"
                                           "7 input nitro 1\n"
                                           "8 input nitro 0\n"
                                           "12 call LevelManager.LevelFailed\n"  // past the first checkpoint
                                           "13 input left 0.3\n"
                                           "13.3 input left 0\n"
                                           "16 quit\n";
        auto r = RunGame({"--headless", "--offline", "--seed", "11", "--level", dir / "track.json", "--script",
                          dir / "s.script", "--profile", dir / "p.sqlite", "--record", dir / "run.replay", "--dump",
                          dir / "recorded.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    TempDir dir{"replay"};
};

TEST_F(ReplayRun, PlaysBackToTheSameDumpByteForByte) {
    // Another profile on disk, which the replay must neither read nor change.
    std::ofstream(dir / "coins.script") << "0 set Coins 99\n0.1 quit\n";
    ASSERT_EQ(RunGame({"--headless", "--offline", "--script", dir / "coins.script", "--profile", dir / "p.sqlite"}).exitCode,
              0);
    auto r = RunGame({"--headless", "--offline", "--replay", dir / "run.replay", "--profile", dir / "p.sqlite",
                      "--dump", dir / "replayed.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string recorded = ReadText(dir / "recorded.json");
    ASSERT_FALSE(recorded.empty());
    EXPECT_TRUE(recorded == ReadText(dir / "replayed.json")) << "the replay ended in another state";

    // The run did what the test claims: it moved, burned nitro and was respawned.
    const auto d = test::ReadJson(dir / "recorded.json");
    EXPECT_EQ(d["prefs"]["Coins"], 1234);
    EXPECT_EQ(d["frameCount"], 960);
    // Respawned at the checkpoint (s 40) and driven on: without it the car would be past s 250.
    const double z = d["objects"]["Cars/Rookie"]["components"]["Transform"]["position"][2].get<double>();
    EXPECT_GT(z, 60.0);
    EXPECT_LT(z, 150.0);
    EXPECT_FALSE(d["objects"]["Canvas/LevelFailedAnimation"]["active"].get<bool>());
    const auto replay = test::ReadJson(dir / "run.replay");
    EXPECT_EQ(replay["format"], 2);
    EXPECT_EQ(replay["seed"], 11);
    EXPECT_NE(replay["script"].get<std::string>().find("input nitro 1"), std::string::npos);
    EXPECT_TRUE(replay["levels"].contains("--level"));
}

// Runs the game in a window on SDL's off-screen driver, which stands in for a display. Under
// the leak checker, Mesa's off-screen EGL path leaves 240 bytes behind in a driver module it has
// already unloaded when the check runs (any windowed run does, even menu-and-quit), so no
// suppression can name it: the windowed child runs without the leak check, headless runs keep it.
test::RunResult RunWindowed(const std::vector<std::string>& args) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* asanWas = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asanWas ? asanWas : "";
    setenv("ASAN_OPTIONS", (asanBefore.empty() ? std::string("detect_leaks=0") : asanBefore + ":detect_leaks=0").c_str(), 1);
    auto r = RunGame(args);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    if (asanWas) setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    return r;
}

// A windowed run goes by the real clock: its replay keeps every frame's length (and the window's
// screen size), so the same run plays back headless, and in a window, which waits out the
// recorded lengths instead of the target rate's (timed by tests/platform/app/ReplayPacerTest)
// and ends in the same state. The devices' own events are covered by
// tests/platform/app/InputRecordingTest.
TEST_F(ReplayRun, AWindowedRunPlaysBackHeadlessAndWindowedToTheSameDump) {
    std::ofstream(dir / "w.script") << "0 set Coins 77\n1 input gas 1\n2 input right 0.5\n2.5 input right 0\n"
                                       "3 input nitro 1\n3.5 quit\n";
    auto r = RunWindowed({"--offline", "--seed", "5", "--level", dir / "track.json", "--script", dir / "w.script",
                          "--profile", dir / "w.sqlite", "--record", dir / "w.replay", "--dump", dir / "w-recorded.json"});
    if (r.err.find("running headless") != std::string::npos) GTEST_SKIP() << "no GL here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto replay = test::ReadJson(dir / "w.replay");
    EXPECT_EQ(replay["screen"], nlohmann::json::parse("[1280, 720]"));
    ASSERT_FALSE(replay["frameUs"].empty());
    const std::string recorded = ReadText(dir / "w-recorded.json");
    ASSERT_FALSE(recorded.empty());

    auto played = RunGame({"--headless", "--offline", "--replay", dir / "w.replay", "--dump", dir / "w-replayed.json"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(recorded == ReadText(dir / "w-replayed.json")) << "the headless replay ended in another state";
    EXPECT_EQ(test::ReadJson(dir / "w-replayed.json")["prefs"]["Coins"], 77);

    auto shown = RunWindowed({"--offline", "--replay", dir / "w.replay", "--dump", dir / "w-shown.json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.err.find("window open"), std::string::npos) << shown.err;
    EXPECT_TRUE(recorded == ReadText(dir / "w-shown.json")) << "the windowed replay ended in another state";
}

TEST_F(ReplayRun, ABrokenInputLineIsRefusedNamingIt) {
    auto j = test::ReadJson(dir / "run.replay");
    j["inputs"] = nlohmann::json::parse(R"([[3, "keyDown", 4, 0, 0], [5, "keyDown", 100000, 0, 0]])");
    std::ofstream(dir / "bad.replay") << j.dump();
    auto r = RunGame({"--headless", "--offline", "--replay", dir / "bad.replay"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.replay: broken replay: /inputs/1: no such key"), std::string::npos) << r.err;

    j = test::ReadJson(dir / "run.replay");
    j["bindings"]["actions"]["gas"]["keys"] = nlohmann::json::parse(R"(["Up", "Warp"])");
    std::ofstream(dir / "keys.replay") << j.dump();
    r = RunGame({"--headless", "--offline", "--replay", dir / "keys.replay"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("keys.replay: broken replay: /bindings/actions/gas/keys/1: unknown key \"Warp\""), std::string::npos)
        << r.err;
}

TEST_F(ReplayRun, IsRefusedForAnotherVersionOfTheLevelOrBuild) {
    std::ofstream(dir / "track.json", std::ios::app) << "\n";
    auto r = RunGame({"--headless", "--offline", "--replay", dir / "run.replay", "--dump", dir / "replayed.json"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("recorded on another version of the level " + (dir / "track.json")), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "replayed.json"));

    auto j = test::ReadJson(dir / "run.replay");
    j["build"] = "0.0.1 (commit 000000000000)";
    std::ofstream(dir / "old.replay") << j.dump();
    auto old = RunGame({"--headless", "--offline", "--replay", dir / "old.replay"});
    EXPECT_EQ(old.exitCode, 2);
    EXPECT_NE(old.err.find("recorded by build 0.0.1 (commit 000000000000)"), std::string::npos) << old.err;

    // Another format, older or newer, is named and refused before anything in it is read.
    for (int format : {1, 3}) {
        j = test::ReadJson(dir / "run.replay");
        j["format"] = format;
        std::ofstream(dir / "other.replay") << j.dump();
        auto other = RunGame({"--headless", "--offline", "--replay", dir / "other.replay"});
        EXPECT_EQ(other.exitCode, 2);
        EXPECT_NE(other.err.find("other.replay: replay format " + std::to_string(format) + ", this game reads format 2"),
                  std::string::npos)
            << other.err;
    }

    std::ofstream(dir / "junk.replay") << "{\"kind\": \"something else\"}";
    auto junk = RunGame({"--headless", "--replay", dir / "junk.replay"});
    EXPECT_EQ(junk.exitCode, 2);
    EXPECT_NE(junk.err.find("junk.replay: not a stunttracks replay"), std::string::npos) << junk.err;
}

// A replay keeps the keys the player had bound: recorded with gas on G alone, it drives the same
// under the shipped settings, and leaves the player's settings file as it was. A replay without
// bindings (written before they were kept) plays with the shipped ones, whatever is bound now.
TEST(ReplayBindings, AReplayPlaysWithTheBindingsItWasRecordedWith) {
    TempDir dir{"replay_bind"};
    const fs::path settingsDir = test::ChildHome() / "config" / "stunttracks";
    fs::create_directories(settingsDir);
    const std::string settingsFile = (settingsDir / "settings.json").string();
    const std::string rebound = R"({"version": 2, "bindings": {"gas": {"keys": ["G"]}}})";
    std::ofstream(settingsFile) << rebound;
    const std::string level = (fs::path(STUNT_SOURCE_ASSETS) / "levels/level2.json").string();
    auto rec = test::RunScript(dir, "idle", "6 quit\n", {"--seed", "3", "--level", level, "--record", dir / "run.replay"});
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    auto replay = test::ReadJson(dir / "run.replay");
    ASSERT_EQ(replay["bindings"]["actions"]["gas"]["keys"], nlohmann::json::parse(R"(["G"])"));

    // Headless runs have no keyboard: the key the player pressed goes into the recording's
    // device input, held from 4 s to the end.
    const auto code = [](const char* name) { return static_cast<int>(*KeyCodeFromName(name)); };
    const auto pressing = [&](nlohmann::json r, const char* key) {
        r["inputs"] = nlohmann::json::array({nlohmann::json::array({240, "keyDown", code(key), 0, 0})});
        return r;
    };
    const auto play = [&](const std::string& file, const std::string& dump) {
        auto r = RunGame({"--headless", "--offline", "--replay", dir / file, "--dump", dir / dump});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    };
    const auto carZ = [&](const std::string& dump) {
        return test::ReadJson(dir / dump)["objects"]["Cars/Rookie"]["components"]["Transform"]["position"][2].get<double>();
    };
    std::ofstream(dir / "g.replay") << pressing(replay, "G").dump();
    play("g.replay", "rebound.json");  // as the player who recorded it saw it
    EXPECT_EQ(ReadText(settingsFile), rebound) << "the replay changed the player's settings";
    fs::remove(settingsFile);
    play("g.replay", "shipped.json");  // on a machine with the shipped bindings
    const std::string seen = ReadText(dir / "rebound.json");
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen == ReadText(dir / "shipped.json")) << "the replay under other settings ended in another state";

    // The key drove the car: the same run without it stays at the start.
    std::ofstream(dir / "none.replay") << replay.dump();
    play("none.replay", "idle.json");
    EXPECT_GT(carZ("rebound.json"), carZ("idle.json") + 5.0);

    // An older replay pressing Up, played while gas is bound to G alone: Up still drives, and
    // the run is the one it is under the shipped settings.
    auto old = pressing(replay, "Up");
    old.erase("bindings");
    std::ofstream(dir / "old.replay") << old.dump();
    std::ofstream(settingsFile) << rebound;
    play("old.replay", "old-rebound.json");
    fs::remove(settingsFile);
    play("old.replay", "old-shipped.json");
    const std::string oldSeen = ReadText(dir / "old-rebound.json");
    EXPECT_TRUE(oldSeen == ReadText(dir / "old-shipped.json")) << "a replay without bindings did not use the shipped ones";
    EXPECT_GT(carZ("old-shipped.json"), carZ("idle.json") + 5.0);
}

}  // namespace
}  // namespace st
