/*
 * Ties the shared thunder timetable to a saved rain setting. Start sets the rain object once,
 * while both handlers read the setting again when they fire, so a later change reaches the overlay
 * only.
 */
#include "audio_env/thunderonofffreemode.h"

#include "audio_env/ThunderTimetable.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(thunderonofffreemode) {
    t.Field("thunderui", &thunderonofffreemode::thunderui);
    t.Field("rain3all", &thunderonofffreemode::rain3all);
    t.Method("thunderon", &thunderonofffreemode::thunderon);
    t.Method("thunderoff", &thunderonofffreemode::thunderoff);
}

namespace {
// The sense is reversed: 0 means the rain runs.
int RainOff() { return PrefStore::GetInt(keys::RainOff, keys::RainOffDefault); }
}  // namespace

void thunderonofffreemode::Start() {
    SetActive(rain3all, RainOff() == 0);
    ScheduleThunder(*this);
}

void thunderonofffreemode::thunderon() {
    if (RainOff() == 0) SetActive(thunderui, true);
}

void thunderonofffreemode::thunderoff() {
    if (RainOff() == 1) SetActive(thunderui, false);
}

}  // namespace st
