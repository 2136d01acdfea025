// A profile another running game holds, and a profile that cannot be written: the game plays on
// from what is saved there, says so once on stderr and in the log, and changes nothing in the file.
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <poll.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/RunBinary.h"

extern char** environ;

namespace st {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t CountLines(const std::string& text, const std::string& fragment) {
    std::istringstream in(text);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

// A game of its own (tests/helpers/prefs_holder_child) that keeps the profile open until told.
class Holder {
public:
    Holder(const fs::path& profile, int coinsBefore, int coinsAfter) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const std::string program = STUNT_HELPER_DIR "/prefs_holder_child";
            const std::string a = profile.string(), b = std::to_string(coinsBefore), c = std::to_string(coinsAfter);
            const char* argv[] = {program.c_str(), a.c_str(), b.c_str(), c.c_str(), nullptr};
            execve(program.c_str(), const_cast<char**>(argv), environ);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Holder() {
        if (toChild_ >= 0) close(toChild_);
        if (fromChild_ >= 0) close(fromChild_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);  // a closed stdin ends it
    }
    // The next line the child prints; empty when it ends first (or after a generous guard).
    std::string ReadLine() {
        std::string line;
        char ch = 0;
        while (line.empty() || line.back() != '\n') {
            pollfd fd{fromChild_, POLLIN, 0};
            if (poll(&fd, 1, 60000) <= 0 || read(fromChild_, &ch, 1) != 1) return {};
            line += ch;
        }
        line.pop_back();
        return line;
    }
    // Lets it save its last value and close; returns its exit code.
    int Release() {
        if (write(toChild_, "go\n", 3) != 3) return -1;
        if (ReadLine() != "done") return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

std::vector<std::pair<std::string, int>> SavedEntries(const fs::path& profile) {
    PrefStore store;
    EXPECT_EQ(store.Open(profile), PrefStore::OpenResult::Loaded);
    return store.Entries();
}

TEST(PrefStoreSharing, ASecondGameIsToldThatTheProfileIsInUseAndDoesNotWriteIt) {
    TempDir dir("shared");
    const fs::path profile = dir.path / "profile.sqlite";
    Holder first(profile, 111, 222);
    ASSERT_EQ(first.ReadLine(), "ready");

    std::ofstream(dir / "s.script") << "0.1 set Other 5\n0.2 dump " << (dir / "early.json") << "\n0.3 quit\n";
    const auto second = test::RunGame({"--headless", "--offline", "--script", dir / "s.script", "--profile",
                                       profile.string(), "--log", dir / "log.txt"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string told = "the profile is in use by another running game";
    EXPECT_EQ(CountLines(second.err, told), 1u) << second.err;
    EXPECT_EQ(CountLines(second.err, profile.string()), 1u) << second.err;
    EXPECT_EQ(CountLines(ReadFile(dir.path / "log.txt"), told), 1u);
    // It plays from what the first game saved, and keeps its own changes in memory.
    const auto early = test::ReadJson(dir / "early.json");
    EXPECT_EQ(early["prefs"]["Saved"], 111);
    EXPECT_EQ(early["prefs"]["Other"], 5);

    // The first game saves on as if alone; nothing of the second one's run reached the file.
    ASSERT_EQ(first.Release(), 0);
    EXPECT_EQ(SavedEntries(profile), (std::vector<std::pair<std::string, int>>{{"Saved", 222}}));
}

TEST(PrefStoreSharing, OnceTheFirstGameHasEndedTheNextOneSavesAgain) {
    TempDir dir("shared_after");
    const fs::path profile = dir.path / "profile.sqlite";
    {
        Holder first(profile, 111, 222);
        ASSERT_EQ(first.ReadLine(), "ready");
        ASSERT_EQ(first.Release(), 0);
    }
    std::ofstream(dir / "s.script") << "0.1 set Other 5\n0.3 quit\n";
    const auto next = test::RunGame(
        {"--headless", "--offline", "--script", dir / "s.script", "--profile", profile.string()});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(CountLines(next.err, "in use"), 0u) << next.err;
    PrefStore store;
    ASSERT_EQ(store.Open(profile), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(store.Get("Saved", 0), 222);
    EXPECT_EQ(store.Get("Other", 0), 5);
}

// Runs the game with stderr captured; as a user without special rights when the tests run as
// root, for whom no permission bit would stop a write.
test::RunResult RunGameAsUser(const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<std::string> all{STUNT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0) _exit(126);
        dup2(err, STDERR_FILENO);
        dup2(null, STDOUT_FILENO);
        if (geteuid() == 0) {
            // Permission bits do not stop root. Take away the capabilities that override them
            // rather than becoming another user: a fresh clone often sits under a folder that
            // only root may enter, where another user could not even start the game.
            const bool dropped = prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                                 prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0 &&
                                 prctl(PR_CAPBSET_DROP, CAP_FOWNER, 0, 0, 0) == 0;
            const gid_t nogroup = 65534;
            const uid_t nobody = 65534;
            if (!dropped && (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0)) _exit(125);
        }
        execve(STUNT_BINARY, argv.data(), environ);
        _exit(127);
    }
    test::RunResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadFile(errFile);
    return r;
}

struct ReadOnlyCase {
    const char* what;
    bool folder;  // the folder read-only, else the file
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.what; }

class ReadOnlyProfile : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyProfile, IsPlayedFromWithOneWarningAndLeftUnchanged) {
    TempDir dir("readonly");
    const fs::path folder = dir.path / "profile";
    const fs::path profile = folder / "profile.sqlite";
    {
        PrefStore store;
        ASSERT_EQ(store.Open(profile), PrefStore::OpenResult::Created);
        store.Set("Saved", 321);
        store.Close();
    }
    const std::string saved = ReadFile(profile);
    const fs::path out = dir.path / "out";  // where the game may write its dump and events
    fs::create_directories(out);
    fs::permissions(out, fs::perms::all);
    std::ofstream(out / "s.script") << "0.1 dump " << (out / "early.json").string() << "\n0.2 set Saved 5\n0.3 quit\n";
    if (GetParam().folder)
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    else
        fs::permissions(profile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const auto r = RunGameAsUser({"--headless", "--offline", "--script", (out / "s.script").string(), "--profile",
                                  profile.string(), "--dump", (out / "end.json").string(), "--analytics",
                                  (out / "events.jsonl").string()},
                                 dir.path / "err.txt");
    fs::permissions(folder, fs::perms::all);
    fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountLines(r.err, profile.string()), 1u) << r.err;
    EXPECT_EQ(CountLines(r.err, "progress will not be saved"), 1u) << r.err;
    EXPECT_EQ(test::ReadJson((out / "early.json").string())["prefs"]["Saved"], 321);
    EXPECT_EQ(test::ReadJson((out / "end.json").string())["prefs"]["Saved"], 5);  // played on in memory
    EXPECT_TRUE(ReadFile(profile) == saved) << "the read-only profile was changed";
    EXPECT_EQ(SavedEntries(profile), (std::vector<std::pair<std::string, int>>{{"Saved", 321}}));
}

INSTANTIATE_TEST_SUITE_P(FileOrFolder, ReadOnlyProfile,
                         ::testing::Values(ReadOnlyCase{"read-only file", false},
                                           ReadOnlyCase{"read-only folder", true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             return test::CaseName(info.param.what);
                         });

}  // namespace
}  // namespace st
