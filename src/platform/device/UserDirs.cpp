/*
 * Finds the user's data, state and config folders from the environment. The folders are only
 * named, not created, and the environment is read again on each call.
 */
#include "platform/device/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace st {
namespace fs = std::filesystem;

fs::path UserDirs::Resolve(const char* variable, const char* fallbackUnderHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;  // a relative one is to be ignored
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // With HOME unset or empty, the home folder comes from the user's password entry. If that
        // fails too, the result is an empty path, which callers must check for.
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return fs::path(home) / fallbackUnderHome;
}

fs::path UserDirs::Data() { return Resolve("XDG_DATA_HOME", ".local/share"); }
fs::path UserDirs::State() { return Resolve("XDG_STATE_HOME", ".local/state"); }
fs::path UserDirs::Config() { return Resolve("XDG_CONFIG_HOME", ".config"); }

}  // namespace st
