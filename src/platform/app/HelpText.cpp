/*
 * Builds the file section of the help text from the paths that the game's own modules report, so
 * the help follows the environment of the machine it runs on. Options::Parse asks for it on every
 * launch, before Engine::Setup has set the asset root, which is why the content folder is located
 * afresh here. Nothing is opened for reading or writing by the code below; it only joins strings.
 */
#include "platform/app/HelpText.h"

#include <cstdlib>
#include <filesystem>

#include "platform/analytics/Analytics.h"
#include "platform/app/RunLog.h"
#include "platform/data/Assets.h"
#include "platform/device/UserDirs.h"
#include "platform/prefs/PrefStore.h"

namespace st {
namespace {
// The path functions signal a missing folder with an empty path, which would leave a blank after
// the label.
std::string orNone(const std::string& path) { return path.empty() ? "(none: no home folder)" : path; }
}  // namespace

std::string HelpText::Files() {
    const std::string profile = PrefStore::DefaultPath().string();
    std::string pictures;
    // A variable that is set but empty counts as unset, so an empty XDG_PICTURES_DIR falls through
    // to HOME. With neither, pictures stays empty and the text says none.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x)
        pictures = x;
    else if (const char* home = std::getenv("HOME"); home && *home)
        pictures = std::string(home) + "/Pictures";
    std::string s;
    s += "Files (defaults as on this machine):\n";
    s += "  profile      read and written: " + orNone(profile) + "\n";
    s += "               (--profile; $XDG_DATA_HOME/stunttracks/profile.sqlite, else ~/.local/share/...)\n";
    // The empty case is tested before the suffix is added; otherwise a missing profile path would
    // show up as a file called -lock.
    s += "  profile lock written beside the profile while the game runs: " + orNone(profile.empty() ? "" : profile + "-lock") + "\n";
    s += "  ghosts       the best run of each level, read and written beside the profile: " +
         orNone(profile.empty() ? "" : profile + "-ghosts.json") + "\n";
    const std::filesystem::path config = UserDirs::Config();
    // An empty config folder must not be joined, or the result would be a relative path that looks
    // real.
    s += "  settings     read and written: " + orNone(config.empty() ? "" : (config / "stunttracks/settings.json").string()) + "\n";
    s += "               ($XDG_CONFIG_HOME/stunttracks/settings.json, else ~/.config/...): volumes, fullscreen,\n";
    s += "               vsync, resolution scale, ghost, the player's key and controller bindings\n";
    s += "  controllers  SDL's controller mappings read when a window opens: $SDL_GAMECONTROLLERCONFIG_FILE,\n";
    s += "               else /usr/share/sdl2/gamecontrollerdb.txt (or /usr/local/share/...), then\n";
    s += "               " + orNone(config.empty() ? "" : (config / "stunttracks/gamecontrollerdb.txt").string()) + " (wins)\n";
    s += "  analytics    appended: " + orNone(Analytics::DefaultFile()) + "\n";
    s += "               (--analytics; $XDG_STATE_HOME/stunttracks/analytics.jsonl, else ~/.local/state/...;\n";
    s += "               moved aside to <file>.1 when it reaches 4 MiB, replacing the one before)\n";
    s += "  game content read: " + Assets::Locate("") + "\n";
    s += "               ($STUNT_ASSETS, else beside the binary, else ../share/stunttracks from it)\n";
    s += "  ad settings  read: <content>/ads/local.json (--ads)\n";
    s += "  key bindings read: <content>/input/bindings.json (the defaults; the settings override them)\n";
    s += "  state dump   written only with --dump FILE\n";
    s += "  script       read only with --script FILE\n";
    s += "  level        read only with --level FILE\n";
    s += "  screenshots  F12 writes a PNG into " + orNone(pictures) + " ($XDG_PICTURES_DIR, else ~/Pictures);\n";
    s += "               --screenshot FILE writes the last frame\n";
    s += "  sound        written only with --audio-out FILE (WAV)\n";
    s += "  replays      written only with --record FILE, read with --replay FILE\n";
    // Index 0 is the log of the current run, the name without a number.
    s += "  logs         each run's debug log: " + orNone(RunLog::DefaultFolder().empty() ? "" : RunLog::File(RunLog::DefaultFolder(), 0).string()) + "\n";
    s += "               ($XDG_STATE_HOME/stunttracks, else ~/.local/state/...; the last three runs kept as\n";
    s += "               stunttracks.log, .1.log, .2.log; --log FILE writes there instead)\n";
    s += "  benchmark    --benchmark [LEVEL] reads the level and prints to stdout (--json for machines)\n";
    return s;
}

}  // namespace st
