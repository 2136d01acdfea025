#include "level/firstmodestartcutscene.h"

#include "audio_env/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(firstmodestartcutscene) {
    t.field("sound", &firstmodestartcutscene::sound);
    t.field("music", &firstmodestartcutscene::music);
    t.field("camera1", &firstmodestartcutscene::camera1);
    t.field("camera2", &firstmodestartcutscene::camera2);
    t.field("camera3", &firstmodestartcutscene::camera3);
    t.field("camera4", &firstmodestartcutscene::camera4);
    t.field("canvas1", &firstmodestartcutscene::canvas1);
    t.field("canvas2", &firstmodestartcutscene::canvas2);
    t.field("one", &firstmodestartcutscene::one);
    t.field("two", &firstmodestartcutscene::two);
    t.field("three", &firstmodestartcutscene::three);
    t.field("GO", &firstmodestartcutscene::GO);
    t.field("aicartrigger", &firstmodestartcutscene::aicartrigger);
    t.method("camera2on", &firstmodestartcutscene::camera2on);
    t.method("camera3on", &firstmodestartcutscene::camera3on);
    t.method("camera4on", &firstmodestartcutscene::camera4on);
    t.method("camera5off", &firstmodestartcutscene::camera5off);
}

namespace {
constexpr size_t kAiStartTriggers = 10;
bool raceMode() { return PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault) == 3; }
}  // namespace

void firstmodestartcutscene::Start() {
    SetActive(canvas1, false);
    SetActive(canvas2, false);
    SetActive(camera1, true);
    SetActive(one, true);
    Invoke("camera2on", 1.2f);
    Invoke("camera3on", 2.4f);
    Invoke("camera4on", 3.6f);
    Invoke("camera5off", 4.8f);
}

void firstmodestartcutscene::camera2on() {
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
    gameObject().SetActive(false);
    if (!raceMode()) return;
    if (aicartrigger.size() < kAiStartTriggers)
        Log::Warning("firstmodestartcutscene on \"" + gameObject().path() + "\": aicartrigger has " +
                     std::to_string(aicartrigger.size()) + " entries, the race needs " +
                     std::to_string(kAiStartTriggers) + "; only those are released");
    for (size_t i = 0; i < aicartrigger.size() && i < kAiStartTriggers; ++i) SetActive(aicartrigger[i], true);
}

void firstmodestartcutscene::camera5off() {
    SetActive(GO, false);
    if (!raceMode()) return;
    // What the player switched off in the settings stays off.
    if (SoundManager::MaySwitchOn(music.get())) SetActive(music, true);
    if (SoundManager::MaySwitchOn(sound.get())) SetActive(sound, true);
}

}  // namespace st
