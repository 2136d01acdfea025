/*
 * Plays a short intro by switching scene objects on and off at fixed times. Start shows the first
 * camera and graphic and schedules the four later steps, each of which swaps one pair for the
 * next. The step at 3.6 s also brings the canvases back and switches off the cutscene's own
 * object; the last step clears the GO graphic. Only when the stored levels mode is 3 do the last
 * two steps touch the AI triggers, music and sound.
 */
#include "level/firstmodestartcutscene.h"

#include "audio_env/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(firstmodestartcutscene) {
    t.Field("sound", &firstmodestartcutscene::sound);
    t.Field("music", &firstmodestartcutscene::music);
    t.Field("camera1", &firstmodestartcutscene::camera1);
    t.Field("camera2", &firstmodestartcutscene::camera2);
    t.Field("camera3", &firstmodestartcutscene::camera3);
    t.Field("camera4", &firstmodestartcutscene::camera4);
    t.Field("canvas1", &firstmodestartcutscene::canvas1);
    t.Field("canvas2", &firstmodestartcutscene::canvas2);
    t.Field("one", &firstmodestartcutscene::one);
    t.Field("two", &firstmodestartcutscene::two);
    t.Field("three", &firstmodestartcutscene::three);
    t.Field("GO", &firstmodestartcutscene::GO);
    t.Field("aicartrigger", &firstmodestartcutscene::aicartrigger);
    t.Method("camera2on", &firstmodestartcutscene::camera2on);
    t.Method("camera3on", &firstmodestartcutscene::camera3on);
    t.Method("camera4on", &firstmodestartcutscene::camera4on);
    t.Method("camera5off", &firstmodestartcutscene::camera5off);
}

namespace {
constexpr size_t kAiStartTriggers = 10;
// Read from the preferences at each call, so the steps at 3.6 s and 4.8 s each go by the value
// stored at that moment.
bool raceMode() { return PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault) == 3; }
}  // namespace

void firstmodestartcutscene::Start() {
    SetActive(canvas1, false);
    SetActive(canvas2, false);
    SetActive(camera1, true);
    SetActive(one, true);
    // All delays count from here, 1.2 s apart. Steps are named by string, so renaming a method
    // means changing its string here and in the registration.
    Invoke("camera2on", 1.2f);
    Invoke("camera3on", 2.4f);
    Invoke("camera4on", 3.6f);
    Invoke("camera5off", 4.8f);
}

void firstmodestartcutscene::camera2on() {
    // The next camera goes on before the previous one goes off, so one of them is on throughout
    // the swap.
    SetActive(camera2, true);
    SetActive(two, true);
    SetActive(camera1, false);
    SetActive(one, false);
}

void firstmodestartcutscene::camera3on() {
    SetActive(camera3, true);
    SetActive(three, true);
    SetActive(camera2, false);
    SetActive(two, false);
}

void firstmodestartcutscene::camera4on() {
    SetActive(camera3, false);
    SetActive(three, false);
    SetActive(camera4, true);
    SetActive(canvas1, true);
    SetActive(canvas2, true);
    SetActive(GO, true);
    // The rest of this call still runs after the object is switched off, so the triggers below are
    // released as well.
    gameObject().SetActive(false);
    if (!raceMode()) return;
    if (aicartrigger.size() < kAiStartTriggers)
        Log::Warning("firstmodestartcutscene on \"" + gameObject().path() + "\": aicartrigger has " +
                     std::to_string(aicartrigger.size()) + " entries, the race needs " +
                     std::to_string(kAiStartTriggers) + "; only those are released");
    // Bounded by both the list and the limit: 7 entries release 7 after the warning, 12 release
    // the first 10.
    for (size_t i = 0; i < aicartrigger.size() && i < kAiStartTriggers; ++i) SetActive(aicartrigger[i], true);
}

// Despite the name no camera changes here: the fourth one is left on.
void firstmodestartcutscene::camera5off() {
    SetActive(GO, false);
    if (!raceMode()) return;
    // What the player switched off in the settings stays off.
    if (SoundManager::MaySwitchOn(music.get())) SetActive(music, true);
    if (SoundManager::MaySwitchOn(sound.get())) SetActive(sound, true);
}

}  // namespace st
