#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace st::test {

struct RunResult {
    int exitCode = -1;
    std::string err;  // stderr
};

// Where the binaries this test process runs keep their user folders (XDG_STATE_HOME,
// XDG_DATA_HOME and XDG_CONFIG_HOME are state/, data/ and config/ under it).
inline std::filesystem::path ChildHome() {
    return std::filesystem::temp_directory_path() / ("stunt_home_" + std::to_string(::getpid()));
}

// Runs the game binary with arguments (no shell), capturing stderr.
inline RunResult RunGame(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    const fs::path errFile = fs::temp_directory_path() / ("stunt_err_" + std::to_string(::getpid()) + ".txt");
    std::vector<std::string> all{STUNT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The child keeps its default files (profile, analytics, settings) out of the user's folders.
    const fs::path home = ChildHome();
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("XDG_STATE_HOME=", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0)
            envs.push_back(v);
    }
    envs.push_back("XDG_STATE_HOME=" + (home / "state").string());
    envs.push_back("XDG_DATA_HOME=" + (home / "data").string());
    envs.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, STUNT_BINARY, &fa, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    fs::remove(errFile);
    return r;
}

inline nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// A scratch folder for one test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag) {
        path = std::filesystem::temp_directory_path() /
               ("stunt_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

// Writes `script` to <dir>/<name>.script and plays it headless and offline with a profile of
// its own (<dir>/<name>.sqlite); `more` goes on the command line after those.
inline RunResult RunScript(const TempDir& dir, const std::string& name, const std::string& script,
                           const std::vector<std::string>& more = {}) {
    std::ofstream(dir / (name + ".script")) << script;
    std::vector<std::string> args{"--headless", "--offline", "--script", dir / (name + ".script"),
                                  "--profile", dir / (name + ".sqlite")};
    args.insert(args.end(), more.begin(), more.end());
    return RunGame(args);
}

}  // namespace st::test
