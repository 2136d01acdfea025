/*
 * Lights the badge of the stored current car at start; Mark then moves it to whichever car it is
 * given.
 */
#include "garage/SelectedCarBadges.h"

#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(SelectedCarBadges) {
    t.Field("badges", &SelectedCarBadges::badges);
    t.Method("Mark", &SelectedCarBadges::Mark);
}

void SelectedCarBadges::Start() { Mark(PrefStore::GetInt(keys::CurrentCar, keys::CurrentCarDefault)); }

void SelectedCarBadges::Mark(int car) {
    // Car 2 lights entry 1 and turns the others off.
    for (size_t i = 0; i < badges.size(); ++i) SetActive(badges[i], static_cast<int>(i) + 1 == car);
}

}  // namespace st
