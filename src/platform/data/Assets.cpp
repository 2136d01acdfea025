#include "platform/data/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace st {
namespace fs = std::filesystem;
namespace {
std::string& root() {
    static std::string r = STUNT_SOURCE_ASSETS;
    return r;
}
}  // namespace

const std::string& Assets::Root() { return root(); }
void Assets::SetRoot(std::string r) { root() = std::move(r); }

std::string Assets::Locate(const std::string& argv0) {
    if (const char* env = std::getenv("STUNT_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (const fs::path& cand : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
        if (fs::is_directory(cand / "scenes", ec)) return cand.string();
    }
    return STUNT_SOURCE_ASSETS;
}

std::string Assets::Resolve(const std::string& baseDir, const std::string& relative) {
    if (relative.empty() || relative[0] == '/') return {};
    fs::path p = (fs::path(baseDir) / relative).lexically_normal();
    fs::path r = fs::path(root()).lexically_normal();
    auto rel = p.lexically_relative(r);
    if (rel.empty() || *rel.begin() == "..") return {};
    return p.string();
}

bool Assets::ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace st
