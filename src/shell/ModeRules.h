#pragma once
#include <string_view>

#include "shell/GameMode.h"
#include "shell/PrefKeys.h"
#include "shell/SceneId.h"

namespace st {

// Which of the level controller's per-level arrays a mode uses: the normal set (levels,
// endPoints, endPointCameras) or the difficult set (dlevels, dendPoints, dendPointCameras).
enum class LevelSet { Normal, Difficult };

// Everything that differs between the four modes, in one row per mode. The menu, the routing
// and the level controller read these rows instead of testing mode numbers themselves.
struct ModeRules {
    GameMode mode;
    SceneId scene;                      // the gameplay scene the mode loads
    std::string_view levelKey;          // the mode's current level, written by the menu
    int levelKeyDefault;
    std::string_view unlockKey;         // highest unlocked level; empty: nothing unlocks
    bool playsLevels;                   // the level controller shows, clears and advances levels
    LevelSet levels;                    // the per-level arrays it shows and finishes with
    LevelSet unlockCounter;             // the level counter the unlock step reloads (see the race row)
    bool levelTweaks;                   // the per-level camera and gravity tweaks apply
    std::string_view analyticsPrefix;   // "user_<n>mode_" of the menu's and the clear's events
    int chances;                        // free respawns at the start; 0: the scene's value stays
    bool stuckJumpHelp;                 // a stuck car gets the jump buttons
};

// Indexed by GameMode - 1. Quirks kept on purpose:
// - the race reads its level into the normal counter but the unlock step reloads it into the
//   difficult counter;
// - the race plays the normal level set, yet without the per-level tweaks;
// - the free stunt mode has a level key the menu writes, but its scene plays no levels;
// - a levels-mode clear reports under "user_4mode_" while the menu's last mode choice was the
//   race (see LevelManager::LevelClear).
inline constexpr ModeRules kModeRules[] = {
    {GameMode::Levels, SceneId::LevelsGameplay, keys::CurrentLevel, keys::CurrentLevelDefault, keys::UnlockedLevels, true,
     LevelSet::Normal, LevelSet::Normal, true, "user_1mode_", 3, false},
    {GameMode::Difficult, SceneId::LevelsGameplay, keys::DifficultCurrentLevel, keys::DifficultCurrentLevelDefault,
     keys::DifficultUnlockedLevels, true,
     LevelSet::Difficult, LevelSet::Difficult, true, "user_2mode_", 6, true},
    {GameMode::Race, SceneId::RaceGameplay, keys::MultiplayerCurrentLevel, keys::MultiplayerCurrentLevelDefault,
     keys::MultiplayerUnlockedLevels, true,
     LevelSet::Normal, LevelSet::Difficult, false, "user_4mode_", 0, false},
    {GameMode::FreeStunt, SceneId::FreeStuntGameplay, keys::FreeStuntMode, 0, "", false,
     LevelSet::Normal, LevelSet::Normal, false, "user_3mode_", 0, false},
};

// The row of a mode value as saved, or null for a value that is no mode.
constexpr const ModeRules* RulesFor(int mode) {
    return mode >= 1 && mode <= 4 ? &kModeRules[mode - 1] : nullptr;
}
constexpr const ModeRules& RulesFor(GameMode mode) { return kModeRules[static_cast<int>(mode) - 1]; }

}  // namespace st
