#pragma once
#include <filesystem>
#include <vector>

namespace st {

// SDL's game-controller mapping database (one controller per line, in SDL's text format):
// what turns an unknown pad's raw buttons into the A/B/X/Y layout the bindings speak. The
// game reads the system's file and then the player's own, so a line of the player's wins.
class ControllerMappings {
public:
    // The files to read, in order, those that exist: $SDL_GAMECONTROLLERCONFIG_FILE, else the
    // first of /usr/share/sdl2/gamecontrollerdb.txt and /usr/local/share/sdl2/gamecontrollerdb.txt;
    // then $XDG_CONFIG_HOME/stunttracks/gamecontrollerdb.txt.
    static std::vector<std::filesystem::path> Files();
    // Hands each file to SDL (its controller subsystem must be up) and logs what each gave
    // or why it gave nothing. Returns the number of mappings SDL did not know before.
    static int Load(const std::vector<std::filesystem::path>& files);
};

}  // namespace st
