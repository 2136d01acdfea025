#pragma once
#include <functional>
#include <string>

#include "platform/app/Options.h"

namespace st {

// The game's process: sets up the log, profile, device facts and scenes from the command line,
// runs frames until told to stop, then writes the dump and commits the profile.
class Engine {
public:
    static int Run(const Options& options, const char* argv0);
    // Build index to scene file, from assets/scenes/build.json.
    static bool LoadBuildList(std::string& error);
    // Set by the game before Run: applies the game's own options once the assets and the
    // profile are ready. Returns an exit code to stop with, or -1 to go on.
    static std::function<int(Options&)>& gameOptions();
};

}  // namespace st
