#pragma once
#include "platform/app/Options.h"

namespace st {

// The game's process: sets up the log, profile, device facts and scenes from the command line,
// runs frames until told to stop, then writes the dump and commits the profile.
class Engine {
public:
    static int Run(const Options& options, const char* argv0);
    // Build index to scene file, from assets/scenes/build.json.
    static bool LoadBuildList(std::string& error);
};

}  // namespace st
