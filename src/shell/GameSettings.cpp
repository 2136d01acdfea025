#include "shell/GameSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/device/UserDirs.h"

namespace st {
namespace fs = std::filesystem;
using nlohmann::json;

GameSettings& GameSettings::Current() {
    static GameSettings s = [] {
        GameSettings g;
        g.Load(DefaultPath());
        return g;
    }();
    return s;
}

fs::path GameSettings::DefaultPath() {
    const fs::path config = UserDirs::Config();
    return config.empty() ? fs::path() : config / "stunttracks" / "settings.json";
}

void GameSettings::Load(const fs::path& path) {
    *this = GameSettings();
    path_ = path;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const json j = json::parse(ss.str(), nullptr, false);
    const auto bad = [&](const std::string& what) {
        Log::Alert(Log::Level::Warning, path.string() + ": " + what + "; using the default settings");
        *this = GameSettings();
        path_ = path;
    };
    if (j.is_discarded() || !j.is_object()) return bad("is not a JSON object");
    if (j.contains("ghost")) {
        if (!j["ghost"].is_boolean()) return bad("/ghost is not true or false");
        ghost = j["ghost"].get<bool>();
    }
}

bool GameSettings::Save() {
    if (path_.empty()) return false;
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    json j = json::object();
    j["ghost"] = ghost;
    const fs::path temp = path_.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out.good()) {
            Log::Alert(Log::Level::Warning, path_.string() + ": the settings cannot be saved there");
            return false;
        }
    }
    fs::rename(temp, path_, ec);
    if (ec) Log::Alert(Log::Level::Warning, path_.string() + ": the settings cannot be saved there (" + ec.message() + ")");
    return !ec;
}

}  // namespace st
