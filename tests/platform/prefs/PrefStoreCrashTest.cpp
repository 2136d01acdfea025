// A game killed at any moment keeps every frame it finished, and no frame is half saved.
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

extern char** environ;

namespace fs = std::filesystem;
using st::PrefStore;

namespace {

constexpr int kCounters = 16;

// The last whole line of `output` as a frame number, or `fallback` when there is none.
int LastFrame(const std::string& output, int fallback) {
    const size_t end = output.rfind('\n');
    if (end == std::string::npos) return fallback;
    const size_t prev = end == 0 ? std::string::npos : output.rfind('\n', end - 1);
    const size_t begin = prev == std::string::npos ? 0 : prev + 1;
    return std::stoi(output.substr(begin, end - begin));
}

// Starts the child on `profile`, lets it run for `runFor`, kills it and returns what it printed.
std::string RunAndKill(const fs::path& profile, std::chrono::milliseconds runFor) {
    int out[2];
    if (pipe(out) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    const std::string program = STUNT_HELPER_DIR "/prefs_crash_child";
    const std::string counters = std::to_string(kCounters);
    std::string profileArg = profile.string();
    char* argv[] = {const_cast<char*>(program.c_str()), profileArg.data(), const_cast<char*>(counters.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        ADD_FAILURE() << "cannot start " << program;
        return {};
    }

    // Keep reading so the child never blocks on a full pipe, until the moment to kill it. The
    // clock starts once the child has finished its first frame, so a slow start (a sanitizer
    // build, a loaded machine) still leaves every round something to check.
    std::string output;
    char buffer[4096];
    const auto startLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto deadline = startLimit;
    bool started = false;
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        if (!started && output.find('\n') != std::string::npos) {
            started = true;
            deadline = now + runFor;
            continue;
        }
        pollfd fd{out[0], POLLIN, 0};
        const int wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        if (poll(&fd, 1, wait) <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the child ended on its own: the test below says why
        output.append(buffer, static_cast<size_t>(n));
    }
    kill(pid, SIGKILL);
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself, status " << status;
    return output;
}

TEST(PrefStoreCrashTest, KilledGameKeepsEveryFinishedFrameWhole) {
    std::string tmpl = (fs::temp_directory_path() / "stunt-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const fs::path profile = dir / "profile.sqlite";
    st::Log::ClearMemory();

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> runMs(0, 100);
    int reported = 0;  // the last frame any child said it finished
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        reported = LastFrame(RunAndKill(profile, std::chrono::milliseconds(runMs(rng))), reported);

        PrefStore store;
        const auto opened = store.Open(profile);
        if (reported == 0 && opened == PrefStore::OpenResult::Created) continue;  // killed before its first frame
        ASSERT_EQ(opened, PrefStore::OpenResult::Loaded);
        const int saved = store.Get("counter0", 0);
        EXPECT_GE(saved, reported);
        EXPECT_LE(saved, reported + 1);  // at most the frame it was printing when killed
        for (int i = 1; i < kCounters; ++i) ASSERT_EQ(store.Get("counter" + std::to_string(i), 0), saved) << i;
        reported = saved;  // the next child carries on from here
    }
    EXPECT_GT(reported, 0) << "no child ever finished a frame";
    EXPECT_TRUE(st::Log::Lines().empty()) << st::Log::Lines().front();

    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
