/*
 * Applies the saved corner choices to the flags once, when the scene starts. The first pass reads
 * each corner's value and, where it is 0, hides that corner's flag on every car; the second shows
 * the flag on the player's car alone where the value is 1.
 */
#include "garage/gameplaycustomizationscript.h"

#include <array>
#include <string_view>

#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(gameplaycustomizationscript) {
    t.Field("AllFrontLeftFlags", &gameplaycustomizationscript::AllFrontLeftFlags);
    t.Field("AllFrontRightFlags", &gameplaycustomizationscript::AllFrontRightFlags);
    t.Field("AllBackLeftFlags", &gameplaycustomizationscript::AllBackLeftFlags);
    t.Field("AllBackRightFlags", &gameplaycustomizationscript::AllBackRightFlags);
}

void gameplaycustomizationscript::Start() {
    const std::array<std::string_view, 4> cornerKeys = {keys::FrontLeftFlag, keys::FrontRightFlag,
                                                        keys::BackLeftFlag, keys::BackRightFlag};
    const std::array<const std::vector<Ref<GameObject>>*, 4> corners = {&AllFrontLeftFlags, &AllFrontRightFlags,
                                                                        &AllBackLeftFlags, &AllBackRightFlags};
    // Kept from the first pass so that the second decides on the same values.
    std::array<int, 4> shown{};
    for (size_t c = 0; c < 4; ++c) {
        shown[c] = PrefStore::GetInt(cornerKeys[c], keys::FlagDefault);
        if (shown[c] == 0)
            for (const auto& flag : *corners[c]) SetActive(flag, false);
    }
    // The stored number counts from 1, so car 2 becomes entry 1. A number outside a corner's list
    // shows nothing there, though the hiding above has still been done.
    const int car = PrefStore::GetInt(keys::CurrentCar, keys::CurrentCarDefaultInCustomization) - 1;
    for (size_t c = 0; c < 4; ++c)
        if (shown[c] == 1 && car >= 0 && car < static_cast<int>(corners[c]->size()))
            SetActive((*corners[c])[static_cast<size_t>(car)], true);
}

}  // namespace st
