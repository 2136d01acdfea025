#include "platform/app/ReplayFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/Assets.h"

namespace st {
namespace fs = std::filesystem;
namespace {
constexpr const char* kKind = "stunttracks-replay";

// A level's version is its content: FNV-1a over the file's bytes.
std::string contentVersion(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
}  // namespace

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    nlohmann::json j;
    j["kind"] = kKind;
    j["format"] = format;
    j["build"] = build;
    j["seed"] = seed;
    j["scene"] = scene;
    j["level"] = level;
    j["bot"] = bot;
    j["levels"] = levels;
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [k, v] : profile) prefs[k] = v;
    j["profile"] = prefs;
    j["script"] = script;
    j["frames"] = frames;
    // Written beside and renamed over, so a run cut short never leaves half a replay.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(1) << "\n";
        if (!out.flush()) {
            error = path + ": cannot write the replay";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = path + ": cannot write the replay";
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!Assets::ReadText(path, text, why)) {
        error = path + ": cannot read the replay" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.value("kind", "") != kKind) {
        error = path + ": not a stunttracks replay";
        return false;
    }
    try {
        format = j.at("format").get<int>();
        if (format != kFormat) {
            error = path + ": replay format " + std::to_string(format) + ", this game reads format " +
                    std::to_string(kFormat);
            return false;
        }
        build = j.at("build").get<std::string>();
        seed = j.at("seed").get<uint64_t>();
        scene = j.at("scene").get<int>();
        level = j.at("level").get<std::string>();
        bot = j.at("bot").get<bool>();
        levels = j.at("levels").get<std::map<std::string, std::string>>();
        profile.clear();
        for (const auto& [k, v] : j.at("profile").items()) profile.emplace_back(k, v.get<int>());
        script = j.at("script").get<std::string>();
        frames = j.at("frames").get<int64_t>();
    } catch (const nlohmann::json::exception& e) {
        error = path + ": broken replay: " + e.what();
        return false;
    }
    if (frames < 0 || scene < 0) {
        error = path + ": broken replay: negative frame count or scene";
        return false;
    }
    return true;
}

std::map<std::string, std::string> ReplayFile::LevelVersions(const std::string& levelFile) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    const fs::path dir = fs::path(Assets::Root()) / "levels";
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string text;
        if (e.is_regular_file(ec) && Assets::ReadText(e.path().string(), text))
            out["levels/" + e.path().filename().string()] = contentVersion(text);
    }
    if (!levelFile.empty()) {
        std::string text;
        out["--level"] = Assets::ReadText(levelFile, text) ? contentVersion(text) : "missing";
    }
    return out;
}

std::string ReplayFile::Mismatch(const std::string& currentBuild,
                                 const std::map<std::string, std::string>& current) const {
    if (build != currentBuild) return "recorded by build " + build + ", this is build " + currentBuild;
    for (const auto& [name, version] : levels) {
        const auto it = current.find(name);
        const std::string here = it == current.end() ? "missing" : it->second;
        if (here != version) {
            const std::string what = name == "--level" ? "the level " + level : "level " + name;
            return "recorded on another version of " + what + " (recorded " + version + ", here " + here + ")";
        }
    }
    return {};
}

}  // namespace st
