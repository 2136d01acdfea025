/*
 * Starts the built game as a child process with various command lines and judges it by its exit
 * code, its stderr and the files it leaves: JSON dumps, the log and the profile. Each test works
 * in a temporary directory of its own, so no profile carries over between tests; where one test
 * runs the game twice on a profile, that is the point of it. RunGame hands back a finished run, so
 * the signal test spawns the process itself to have its pid while it is still running.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/prefs/PrefStore.h"
#include "support/RunBinary.h"

namespace st {
namespace {
using test::RunGame;
using test::TempDir;

TEST(CommandLine, OfflineBootReachesTheMenuAndDumpsIt) {
    TempDir dir("boot");
    auto r = RunGame({"--headless", "--offline", "--seconds", "2", "--dump", dir / "out.json", "--profile",
                      dir / "p.sqlite", "--log", dir / "log.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = test::ReadJson(dir / "out.json");
    EXPECT_EQ(d["scene"], 1);
    // Two seconds at 60 steps a second are 120 frames, counted on the game clock and not by how
    // fast the machine runs them.
    EXPECT_EQ(d["frameCount"], 120);
    EXPECT_TRUE(d["objects"].contains("Canvas/LevelsPanel/NormalLevels"));
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("GameLoader: offline, loading the main menu"), std::string::npos);
}

TEST(CommandLine, OnlineBootWithoutAdsWaitsTwentySeconds) {
    TempDir dir("online");
    // The two dumps stand half a second either side of the 20 s timeout: scene 0, the loader, is
    // still up at 19.5 and scene 1, the menu, at 20.5. A changed timeout has to move both.
    std::ofstream(dir / "s.script") << "19.5 dump " << (dir / "early.json") << "\n20.5 dump " << (dir / "late.json")
                                    << "\n21 quit\n";
    // No ad network at all: nothing ends the ad chain, so the loader's timeout moves on.
    auto r = RunGame({"--headless", "--online", "--ads", std::string(STUNT_SOURCE_ASSETS) + "/ads/none.json",
                      "--script", dir / "s.script", "--profile", dir / "p.sqlite"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::ReadJson(dir / "early.json")["scene"], 0);
    EXPECT_EQ(test::ReadJson(dir / "late.json")["scene"], 1);
}

TEST(CommandLine, ScriptsDriveTheGameAndTheProfileSurvivesTheRun) {
    TempDir dir("script");
    std::ofstream(dir / "s.script") << "# pick the difficult mode\n"
                                       "0.2 call valuesetted.difficultLevelson\n"
                                       "0.3 set Coins 4321\n"
                                       "0.5 quit\n";
    auto r = RunGame({"--headless", "--offline", "--script", dir / "s.script", "--profile", dir / "p.sqlite",
                      "--dump", dir / "a.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = test::ReadJson(dir / "a.json");
    // The script never sets levelsmode itself; the 1 is the effect of the method it calls.
    EXPECT_EQ(a["prefs"]["levelsmode"], 1);
    EXPECT_EQ(a["prefs"]["Coins"], 4321);
    // A second run on the same profile reads it back.
    auto r2 = RunGame({"--headless", "--offline", "--frames", "1", "--profile", dir / "p.sqlite", "--dump",
                       dir / "b.json"});
    ASSERT_EQ(r2.exitCode, 0) << r2.err;
    EXPECT_EQ(test::ReadJson(dir / "b.json")["prefs"]["Coins"], 4321);
}

TEST(CommandLine, RefusesBadInputBeforeRunning) {
    TempDir dir("bad");
    std::ofstream(dir / "s.script") << "0.1 set Coins 5\n0.2 fly away\n";
    auto r = RunGame({"--headless", "--offline", "--script", dir / "s.script", "--profile", dir / "p.sqlite"});
    // Bad script input exits with 2, while the broken scene file in the next test exits with 1.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("s.script:2: unknown verb \"fly\""), std::string::npos) << r.err;

    auto bad = RunGame({"--headless", "--frames", "-3"});
    EXPECT_NE(bad.exitCode, 0);
    // The two network options contradict each other, so giving both is refused; neither one wins.
    auto both = RunGame({"--headless", "--offline", "--online"});
    EXPECT_NE(both.exitCode, 0);
    EXPECT_EQ(RunGame({"--help"}).exitCode, 0);
}

TEST(CommandLine, ABrokenSceneFileIsNamedAndNothingRuns) {
    TempDir dir("assets");
    std::filesystem::create_directories(dir.path / "scenes");
    // The smallest asset tree that gets as far as the fault: a build list naming one scene, whose
    // only component has a field the loader does not know.
    std::ofstream(dir / "scenes/build.json") << R"({"scenes":["loader.json"]})";
    std::ofstream(dir / "scenes/loader.json") << R"({"objects":[{"components":[{"type":"GameLoader","delay":3}]}]})";
    // The child inherits this variable. It is removed right after the run, since later tests in
    // this process would otherwise start the game on the broken assets too.
    setenv("STUNT_ASSETS", dir.path.c_str(), 1);
    auto r = RunGame({"--headless", "--offline", "--frames", "5", "--profile", dir / "p.sqlite"});
    unsetenv("STUNT_ASSETS");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("scenes/loader.json: /objects/0/components/0/delay: unknown field \"delay\" of GameLoader"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace st

namespace st {
namespace {

TEST(CommandLine, SigtermStopsCleanlyWithTheProfileCommitted) {
    test::TempDir dir("sigterm");
    std::ofstream(dir / "s.script") << "0.1 set Coins 77\n0.2 dump " << (dir / "running.json") << "\n";
    std::vector<std::string> all{STUNT_BINARY, "--headless", "--offline", "--script", dir / "s.script", "--profile",
                                 dir / "p.sqlite", "--dump", dir / "end.json"};
    // argv points into the strings of the vector above, so that vector must neither change nor go
    // away before the spawn. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, STUNT_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    // The script never quits: wait until the run is under way, then stop it as a service manager would.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "running.json"); ++i) usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(dir / "running.json"));
    kill(pid, SIGTERM);
    int status = 0;
    // Waits for the process to be gone before its last files are read. WIFEXITED is false if the
    // signal itself killed the game, so passing means the game handled it and ended by its own
    // exit.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadJson(dir / "end.json")["prefs"]["Coins"], 77);
    // The dump shows what the game held in memory; opening the profile afterwards shows that it
    // also reached the disk.
    PrefStore store;
    store.Open(dir / "p.sqlite");
    EXPECT_EQ(store.Get("Coins", 0), 77);
}

}  // namespace
}  // namespace st
