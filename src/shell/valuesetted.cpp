/*
 * Saves the pressed mode button's choice in the profile and touches nothing on screen, so other
 * code sees a choice only by reading the keys.
 */
#include "shell/valuesetted.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/LevelsMode.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(valuesetted) {
    t.Method("normalLevelson", &valuesetted::normalLevelson);
    t.Method("difficultLevelson", &valuesetted::difficultLevelson);
    t.Method("FreeModeLevelson", &valuesetted::FreeModeLevelson);
    t.Method("MultiplayerModeLevelson", &valuesetted::MultiplayerModeLevelson);
}

void valuesetted::normalLevelson() {
    PrefStore::SetInt(keys::LevelsMode, static_cast<int>(LevelsMode::Levels));
    // Clears the 1 that an earlier free stunt press may have left.
    PrefStore::SetInt(keys::FreeMode, 0);
    Log::Info("levels mode set");
}

void valuesetted::difficultLevelson() {
    PrefStore::SetInt(keys::LevelsMode, static_cast<int>(LevelsMode::Difficult));
    PrefStore::SetInt(keys::FreeMode, 0);
    Log::Info("difficult mode set");
}

void valuesetted::FreeModeLevelson() {
    // Saves 2, which gives analytics mode number 3 ("user_3mode_"). The separate "Mode" key
    // numbers free stunt 4, so the two values must not be swapped for one another.
    PrefStore::SetInt(keys::LevelsMode, static_cast<int>(LevelsMode::FreeStunt));
    PrefStore::SetInt(keys::FreeMode, 1);
    Log::Info("free stunt mode set");
}

void valuesetted::MultiplayerModeLevelson() {
    PrefStore::SetInt(keys::LevelsMode, static_cast<int>(LevelsMode::Race));
    Log::Info("multiplayer mode set");
}

}  // namespace st
