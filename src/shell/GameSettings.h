#pragma once
#include <filesystem>
#include <string>

namespace st {

// The player's settings for this installation, apart from the profile (progress) and kept in
// the config folder: $XDG_CONFIG_HOME/stunttracks/settings.json, else
// ~/.config/stunttracks/settings.json. Read on first use; a missing file is the defaults, a
// broken one is reported once (file and what is wrong) and read as the defaults, and left as it
// is until the player changes a setting.
class GameSettings {
public:
    bool ghost = true;  // the best run's ghost car drives along when a level is replayed

    static GameSettings& Current();
    static std::filesystem::path DefaultPath();

    // Replaces the current settings by the file at `path` (for tests and --config style use).
    void Load(const std::filesystem::path& path);
    // Writes the settings to the file they were read from; false (reported) when it cannot.
    bool Save();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace st
