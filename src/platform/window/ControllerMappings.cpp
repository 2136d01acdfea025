/*
 * Finds the controller mapping files present on this machine and feeds them to SDL. Load keeps the
 * order that Files gives, since SDL replaces a mapping it already holds when a later file names
 * the same controller. A file SDL cannot read costs a log line, and the rest are still loaded.
 */
#include "platform/window/ControllerMappings.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/device/UserDirs.h"

namespace st {
namespace fs = std::filesystem;

std::vector<fs::path> ControllerMappings::Files() {
    std::vector<fs::path> files;
    std::error_code ec;
    const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    // An empty variable counts as unset. A set one rules out the system paths even when it names
    // no file, which leaves just the player's own file.
    if (env && *env) {
        if (fs::is_regular_file(env, ec)) files.emplace_back(env);
        else Log::Warning(std::string("controller mappings: SDL_GAMECONTROLLERCONFIG_FILE names ") + env + ", which is not a file");
    } else {
        for (const char* system : {"/usr/share/sdl2/gamecontrollerdb.txt", "/usr/local/share/sdl2/gamecontrollerdb.txt"})
            if (fs::is_regular_file(system, ec)) {
                files.emplace_back(system);
                break;
            }
    }
    const fs::path config = UserDirs::Config();
    if (!config.empty()) {
        const fs::path own = config / "stunttracks" / "gamecontrollerdb.txt";
        if (fs::is_regular_file(own, ec)) files.push_back(own);
    }
    return files;
}

int ControllerMappings::Load(const std::vector<fs::path>& files) {
    int added = 0;
    for (const fs::path& f : files) {
        const int n = SDL_GameControllerAddMappingsFromFile(f.string().c_str());
        // SDL reports failure as -1, which must stay out of the total: results of 5, -1 and 3 add
        // up to 8.
        if (n < 0) {
            Log::Warning("controller mappings: " + f.string() + ": not read (" + SDL_GetError() + ")");
            continue;
        }
        Log::Info("controller mappings: " + f.string() + ": " + std::to_string(n) + " new");
        added += n;
    }
    if (files.empty()) Log::Info("controller mappings: SDL's own only (no mapping file found)");
    return added;
}

}  // namespace st
