/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, error
 * output, log, state dump and analytics file. Each test works in a temporary directory of its own
 * and passes every path on the command line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunBinary.h"

namespace st {
namespace {
using test::RunGame;
using test::TempDir;

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AdsEndToEnd, OnlineTheMenuLoadsAsSoonAsTheInterstitialChainEndsAndEventsReachTheFile) {
    TempDir dir("ads_boot");
    // The script dumps the state at second 2 and quits at second 3, so a menu scene in the dump
    // cannot come from the loader's timeout.
    std::ofstream(dir / "s.script") << "2 dump " << (dir / "early.json") << "\n3 quit\n";
    auto r = RunGame({"--headless", "--online", "--device-memory-mb", "4096", "--script", dir / "s.script",
                      "--profile", dir / "p.sqlite", "--analytics", dir / "a.jsonl", "--log", dir / "log.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto early = test::ReadJson(dir / "early.json");
    EXPECT_EQ(early["scene"], 1);  // well before the loader's 20 s
    const auto& ads = early["dontDestroyOnLoad"]["AdsManager"]["components"]["AdsManager"];
    EXPECT_EQ(ads["_loadIndex"], 3);
    EXPECT_EQ(ads["_adsInitialized"], true);
    const std::string log = Slurp(dir / "log.txt");
    EXPECT_NE(log.find("memory Size = 4096"), std::string::npos);
    // The space before and the line break after make the search match the whole message, not a
    // longer line that contains the word.
    EXPECT_NE(log.find(" here\n"), std::string::npos);
    EXPECT_NE(log.find(" yes\n"), std::string::npos);
    // The main menu's own event, sent once the analytics check has completed at start-up.
    EXPECT_NE(Slurp(dir / "a.jsonl").find("\"name\":\"user_at_main_menu\""), std::string::npos);
}

TEST(AdsEndToEnd, TheSameSeedGivesTheSameAdsAndBadSettingsStopTheRunBeforeItStarts) {
    TempDir dir("ads_seed");
    auto adsState = [&](const std::string& seed) {
        // Both runs with seed 5 write to the same dump file. That works because each dump is
        // parsed before the next run overwrites it. Only the objects kept across scenes are
        // compared.
        const std::string dump = dir / ("d" + seed + ".json");
        auto r = RunGame({"--headless", "--online", "--seconds", "3", "--seed", seed, "--dump", dump, "--profile",
                          dir / "p.sqlite", "--analytics", dir / "a.jsonl"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return test::ReadJson(dump)["dontDestroyOnLoad"].dump();
    };
    EXPECT_EQ(adsState("5"), adsState("5"));

    std::ofstream(dir / "bad.json") << R"({"network": "local", "applicationId": "x", "fillRate": 2})";
    auto bad = RunGame({"--headless", "--online", "--frames", "5", "--ads", dir / "bad.json", "--profile",
                        dir / "p.sqlite", "--analytics", dir / "a.jsonl"});
    EXPECT_EQ(bad.exitCode, 2);
    // The slash binds tighter than the plus, so the path is built first and the message text is
    // appended to it.
    EXPECT_NE(bad.err.find(dir / "bad.json" + ": /fillRate: expected a number from 0 to 1, got 2"), std::string::npos)
        << bad.err;
    // This run is not online, yet the named settings file still has to be readable.
    auto missing = RunGame({"--headless", "--frames", "5", "--ads", dir / "missing.json", "--profile",
                            dir / "p.sqlite"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("missing.json: cannot read the ad settings"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace st
