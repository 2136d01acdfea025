/*
 * Reads the saved mode once at start and switches the two level grids to match; a mode saved later
 * does not move them until another start.
 */
#include "shell/modessaving.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(modessaving) {
    t.Field("normalmodelevels", &modessaving::normalmodelevels);
    t.Field("difficultmodelevels", &modessaving::difficultmodelevels);
}

void modessaving::Start() {
    const int mode = PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault);
    // Free stunt (2) and race (3) leave here, so they log no warning.
    if (mode != 0 && mode != 1) return;
    GameObject* show = mode == 0 ? normalmodelevels.get() : difficultmodelevels.get();
    GameObject* hide = mode == 0 ? difficultmodelevels.get() : normalmodelevels.get();
    if (!show || !hide) {
        Log::Warning("modessaving on \"" + gameObject().path() + "\": a level grid is not set");
    }
    // Each grid is tested by itself: with one reference missing, the other is still switched.
    if (show) show->SetActive(true);
    if (hide) hide->SetActive(false);
}

}  // namespace st
