/*
 * Starts the real game binary headless for two frames and inspects the logs it leaves in a scratch
 * state folder. Each run writes a fresh log and shifts the earlier ones up by one age, with the
 * oldest dropped. The seed printed in a log tells which run wrote it. Exit codes matter as much as
 * the files, because logging trouble must not fail a run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/RunLog.h"
#include "support/RunBinary.h"

namespace st {
namespace {
namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a missing log shows up as a failed
// search in the caller.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game with its state folder under `state`; stderr into `err`. Returns the exit code.
int runWithState(const fs::path& state, const std::string& args, const fs::path& err) {
    // The variables are set for the child process only, and both folders lie in the scratch
    // directory, so a test run leaves the player's own state and data alone.
    const std::string cmd = "XDG_STATE_HOME='" + state.string() + "' XDG_DATA_HOME='" + (state.parent_path() / "data").string() +
                            "' '" + STUNT_BINARY + "' --headless --offline --frames 2 " + args + " 2>'" + err.string() +
                            "' >/dev/null";
    // system() returns a wait status, not an exit code. If the command did not exit normally the
    // result is 128, which fails the callers' check for 0.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(RunLog, EachRunLogsIntoTheStateFolderAndTheLastThreeRunsAreKept) {
    test::TempDir dir("runlog");
    const fs::path state = dir.path / "state";
    const fs::path logs = state / "stunttracks";
    for (int seed = 1; seed <= 4; ++seed)
        ASSERT_EQ(runWithState(state, "--seed " + std::to_string(seed), dir.path / "err.txt"), 0)
            << readAll(dir.path / "err.txt");
    // Newest first: this run's log, then the two before it; the first run's is gone.
    for (int age = 0; age < RunLog::kKept; ++age) {
        // Age 0 should hold seed 4, age 1 seed 3 and age 2 seed 2. Seed 1 would be age 3, which
        // must not exist.
        const std::string log = readAll(RunLog::File(logs, age));
        EXPECT_NE(log.find(", seed " + std::to_string(4 - age) + "\n"), std::string::npos) << age << ":\n" << log;
        EXPECT_NE(log.find("Assets: "), std::string::npos) << age;
    }
    EXPECT_FALSE(fs::exists(RunLog::File(logs, RunLog::kKept)));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(logs))
        if (e.path().extension() == ".log") names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"stunttracks.1.log", "stunttracks.2.log", "stunttracks.log"}));

    // --log FILE writes there instead and leaves the kept logs as they were.
    const std::string before = readAll(RunLog::File(logs, 0));
    // A rotation here would put seed 9's log, or none, at age 0, so comparing that file's text
    // before and after shows that none took place.
    ASSERT_EQ(runWithState(state, "--seed 9 --log '" + (dir.path / "mine.log").string() + "'", dir.path / "err.txt"), 0);
    EXPECT_NE(readAll(dir.path / "mine.log").find(", seed 9"), std::string::npos);
    EXPECT_EQ(readAll(RunLog::File(logs, 0)), before);
}

TEST(RunLog, AStateFolderThatCannotBeMadeCostsTheLogNotTheRun) {
    test::TempDir dir("runlog_blocked");
    const fs::path state = dir.path / "state";
    // With a plain file in its place, no folder can be created beneath this path.
    std::ofstream(state.string()) << "a file where the folder should be";
    ASSERT_EQ(runWithState(state, "", dir.path / "err.txt"), 0);
    const std::string err = readAll(dir.path / "err.txt");
    EXPECT_NE(err.find("stunttracks: no log of this run is kept: cannot create " + (state / "stunttracks").string()),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace st
