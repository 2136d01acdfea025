#pragma once
#include <array>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/GamepadCodes.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"

namespace st {

// The player's settings for this installation, apart from the profile (progress) and kept in
// the config folder: $XDG_CONFIG_HOME/stunttracks/settings.json, else
// ~/.config/stunttracks/settings.json. Read on first use; a missing file is the defaults. Each
// key is checked on its own: a bad value is reported once (file, key and what is wrong) and
// that key reads as its default, the others as written; a file that is no JSON object at all
// reads as the defaults. The file is left as it is until the player changes a setting; keys
// this game does not know (a newer game's) are kept when it writes the file.
class GameSettings {
public:
    static constexpr int kVersion = 2;  // written as "version"
    static constexpr float kVolumeStep = 0.1f;
    static constexpr float kScaleStep = 0.1f;

    float musicVolume = 1.0f;    // 0..1
    float effectsVolume = 1.0f;  // 0..1
    bool fullscreen = false;
    bool vsync = true;
    float resolutionScale = 1.0f;  // share of the window's pixels the 3D view is drawn at, 0.5..1
    bool ghost = true;             // the best run's ghost car drives along when a level is replayed

    // The player's own bindings: per action, the keys and the controller buttons that replace
    // the shipped ones ("bindings": {"gas": {"keys": ["I", "W"], "buttons": ["A"]}}). Stick and
    // trigger axes always stay as shipped.
    std::array<std::optional<std::vector<KeyCode>>, static_cast<size_t>(InputAction::Count)> keys;
    std::array<std::optional<std::vector<GamepadButton>>, static_cast<size_t>(InputAction::Count)> buttons;

    static GameSettings& Current();
    static std::filesystem::path DefaultPath();

    // Replaces the current settings by the file at `path` (empty: the defaults, not saved).
    void Load(const std::filesystem::path& path);
    // Writes the settings to the file they were read from; false (reported) when it cannot.
    bool Save();
    const std::filesystem::path& path() const { return path_; }

    // Hands the settings to the engine: the window's wishes, the music and effects levels and
    // the bindings (of the running world and of those to come).
    void Apply() const;

    // The shipped bindings with the player's over them.
    InputBindings Bindings() const;
    // `key` becomes the first key of `action` (its second stays), and no other action keeps it.
    void Rebind(InputAction action, KeyCode key);
    void Rebind(InputAction action, GamepadButton button);
    void ResetBindings();

private:
    void ReadBindings(const nlohmann::json& j);
    nlohmann::json BindingsJson() const;
    void Tidy();  // forgets overrides that equal the shipped bindings

    std::filesystem::path path_;
    std::string unknown_;  // the keys of the file this game does not read, as a JSON object
};

}  // namespace st
