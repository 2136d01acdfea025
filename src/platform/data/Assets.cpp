#include "platform/data/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace st {
namespace fs = std::filesystem;
namespace {
std::string& root() {
    static std::string r = STUNT_SOURCE_ASSETS;
    return r;
}

bool inside(const fs::path& path, const fs::path& folder) {
    const fs::path rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

const std::string& Assets::Root() { return root(); }
void Assets::SetRoot(std::string r) { root() = std::move(r); }

std::string Assets::Locate(const std::string& argv0) {
    if (const char* env = std::getenv("STUNT_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // A build tree has the folder beside or above the binary; an installed game has it under
    // the data folder next to its bin folder (STUNT_INSTALL_ASSETS, relative to the binary).
    for (const fs::path& cand : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                 (exe.parent_path() / STUNT_INSTALL_ASSETS).lexically_normal()}) {
        if (fs::is_directory(cand / "scenes", ec)) return cand.string();
    }
    return STUNT_SOURCE_ASSETS;
}

std::string Assets::Resolve(const std::string& baseDir, const std::string& relative) {
    return ResolveUnder(root(), baseDir, relative);
}

std::string Assets::ResolveUnder(const std::string& rootDir, const std::string& baseDir, const std::string& relative) {
    if (relative.empty() || relative[0] == '/') return {};
    const fs::path p = (fs::path(baseDir) / relative).lexically_normal();
    const fs::path r = fs::path(rootDir).lexically_normal();
    if (!inside(p, r)) return {};
    // A link inside the folder may point anywhere: judge where it really leads. (The root itself
    // may be reached through a link, so both sides are resolved.)
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(r, ec);
    if (ec) return {};
    const fs::path real = fs::weakly_canonical(p, ec);
    if (ec || !inside(real, realRoot)) return {};
    return p.string();
}

bool Assets::ReadText(const std::string& path, std::string& out, std::string& why) {
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

bool Assets::ReadText(const std::string& path, std::string& out) {
    std::string why;
    return ReadText(path, out, why);
}

}  // namespace st
