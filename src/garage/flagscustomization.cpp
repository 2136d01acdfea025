/*
 * Picks the four corner flags of one car, then shows or hides them and stores each choice as 0 or
 * 1. Pick fills the four references from the per-car lists, and the corner methods act on those
 * references through Corner, so a car has to be picked before they have any effect. The choices
 * are stored by corner and not by car, so one set serves whichever car is picked.
 */
#include "garage/flagscustomization.h"

#include <array>

#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(flagscustomization) {
    t.Field("AllFrontLeftFlags", &flagscustomization::AllFrontLeftFlags);
    t.Field("AllFrontRightFlags", &flagscustomization::AllFrontRightFlags);
    t.Field("AllBackLeftFlags", &flagscustomization::AllBackLeftFlags);
    t.Field("AllBackRightFlags", &flagscustomization::AllBackRightFlags);
    t.Field("FrontLeftflags", &flagscustomization::FrontLeftflags);
    t.Field("FrontRightflags", &flagscustomization::FrontRightflags);
    t.Field("BackLeftflags", &flagscustomization::BackLeftflags);
    t.Field("BackRightflags", &flagscustomization::BackRightflags);
    t.Method("Aftercomeagainingame", &flagscustomization::Aftercomeagainingame);
    t.Method("FrontLeftflagsfun", &flagscustomization::FrontLeftflagsfun);
    t.Method("FrontRightflagsfun", &flagscustomization::FrontRightflagsfun);
    t.Method("BackLeftflagsfun", &flagscustomization::BackLeftflagsfun);
    t.Method("BackRightflagsfun", &flagscustomization::BackRightflagsfun);
    t.Method("selectedflagON", &flagscustomization::selectedflagON);
    t.Method("selectedflagoff", &flagscustomization::selectedflagoff);
    t.Method("allflagsoff", &flagscustomization::allflagsoff);
    t.Method("selectside", &flagscustomization::selectside);
}

namespace {
// In corner order 0..3, the same order as the flags array in Corner; the two must stay in step, or
// a flag would be saved under another corner's key.
constexpr std::array<std::string_view, 4> kCornerKeys = {keys::FrontLeftFlag, keys::FrontRightFlag,
                                                         keys::BackLeftFlag, keys::BackRightFlag};
}

// Takes the car the garage is showing, which need not be the one chosen for play. The saved
// choices are not applied here; only the references are set.
void flagscustomization::Start() {
    Pick(PrefStore::GetInt(keys::CustomizationCurrentCar, keys::CustomizationCurrentCarDefault));
}

// Picks again by the car chosen for play instead of the one last shown in the garage.
void flagscustomization::Aftercomeagainingame() {
    Pick(PrefStore::GetInt(keys::CurrentCar, keys::CurrentCarDefaultInCustomization));
}

void flagscustomization::Pick(int car) {
    // A number that names no car (the garage not started yet) picks nothing.
    const int i = car - 1;
    const std::array<const std::vector<Ref<GameObject>>*, 4> all = {&AllFrontLeftFlags, &AllFrontRightFlags,
                                                                    &AllBackLeftFlags, &AllBackRightFlags};
    // All four lists are checked before the first assignment, so the references never mix two
    // cars. Car 3 gives i = 2 and needs at least three entries in every list; otherwise the
    // earlier pick stays.
    for (const auto* list : all)
        if (i < 0 || i >= static_cast<int>(list->size())) return;
    FrontLeftflags = AllFrontLeftFlags[static_cast<size_t>(i)];
    FrontRightflags = AllFrontRightFlags[static_cast<size_t>(i)];
    BackLeftflags = AllBackLeftFlags[static_cast<size_t>(i)];
    BackRightflags = AllBackRightFlags[static_cast<size_t>(i)];
}

// `side` is used as an index unchecked, so callers must pass 0..3: the four fixed methods pass
// constants, and selectedflagON and selectedflagoff test the stored number first.
void flagscustomization::Corner(int side, int value) {
    // Keeps the stored value to 0 or 1, the two values the gameplay scene tests for.
    if (value != 0 && value != 1) return;
    const std::array<const Ref<GameObject>*, 4> flags = {&FrontLeftflags, &FrontRightflags, &BackLeftflags,
                                                         &BackRightflags};
    const Ref<GameObject>& flag = *flags[static_cast<size_t>(side)];
    // No car picked: nothing to show, so nothing is saved either.
    if (!flag) return;
    flag->SetActive(value == 1);
    PrefStore::SetInt(kCornerKeys[static_cast<size_t>(side)], value);
}

void flagscustomization::FrontLeftflagsfun(int value) { Corner(0, value); }
void flagscustomization::FrontRightflagsfun(int value) { Corner(1, value); }
void flagscustomization::BackLeftflagsfun(int value) { Corner(2, value); }
void flagscustomization::BackRightflagsfun(int value) { Corner(3, value); }

void flagscustomization::selectedflagON() {
    const int side = PrefStore::GetInt(keys::WhichSideFlag, keys::WhichSideFlagDefault);
    if (side >= 0 && side < 4) Corner(side, 1);
}

void flagscustomization::selectedflagoff() {
    const int side = PrefStore::GetInt(keys::WhichSideFlag, keys::WhichSideFlagDefault);
    if (side >= 0 && side < 4) Corner(side, 0);
}

// Clears all four keys whether or not a car is picked, unlike Corner, which saves nothing without
// a flag.
void flagscustomization::allflagsoff() {
    for (const Ref<GameObject>* f : {&FrontLeftflags, &FrontRightflags, &BackLeftflags, &BackRightflags})
        SetActive(*f, false);
    for (std::string_view key : kCornerKeys) PrefStore::SetInt(key, 0);
}

void flagscustomization::selectside(int corner) {
    if (corner >= 0 && corner < 4) PrefStore::SetInt(keys::WhichSideFlag, corner);
}

}  // namespace st
