/*
 * Turns a level argument into a layout file path and tells from the LevelManager when the lap is
 * done.
 */
#include "bot/BenchmarkLap.h"

#include <algorithm>
#include <filesystem>

#include "level/LevelManager.h"
#include "platform/data/Assets.h"

namespace st {

std::string BenchmarkLap::LayoutFor(const std::string& level, std::string& error) {
    // Up to three digits count as a number, which keeps stoi in range: "007" becomes level7.json,
    // "1000" is returned as a path.
    const bool number = !level.empty() && level.size() < 4 && std::all_of(level.begin(), level.end(), ::isdigit);
    if (!number) return level;  // a layout file: checked by the --level path
    const std::string file = Assets::Root() + "/levels/level" + std::to_string(std::stoi(level)) + ".json";
    std::error_code ec;
    // With the error code passed in, a failed lookup returns false and is reported as a missing
    // level.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = level + ": there is no such level (" + file + " is missing)";
        return {};
    }
    return file;
}

bool BenchmarkLap::Over(Runtime&) {
    const LevelManager* lm = LevelManager::instance.get();
    return lm && lm->levelCleared;
}

}  // namespace st
