/*
 * Edits the shared GameSettings from button presses and mirrors them in labels and switches. A
 * press changes one value, and Changed then applies, saves and redraws everything. Presses that
 * are out of range, or steps that move nothing, stop before Changed, so they cause no file write.
 * OnEnable takes the window's fullscreen state into the settings first, then draws without saving.
 */
#include "menu/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "shell/GameSettings.h"

namespace st {
namespace {
// One step along a tenths grid, kept within lo..hi.
bool Step(float& value, int step, float size, float lo, float hi) {
    // A step such as 0 or 2 is refused, so one press cannot jump several notches.
    if (step != 1 && step != -1) return false;
    // Rounding to hundredths stops float error from building up over many presses. With a size of
    // 0.1, 0.8 steps up to 0.9, and 0.95 gives 1.05, which is clamped to 1. Clamping comes last so
    // that rounding cannot push the value past a bound.
    const float next = std::clamp(std::round((value + static_cast<float>(step) * size) * 100.0f) / 100.0f, lo, hi);
    // At a bound the clamped result equals the old value; returning false spares the caller a
    // needless apply and save.
    if (next == value) return false;
    value = next;
    return true;
}

// Rounds rather than truncates, so a product just under a whole number, such as 28.99, reads as
// 29%.
std::string Percent(const char* what, float v) { return std::string(what) + " " + std::to_string(std::lround(v * 100)) + "%"; }

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* x = t.get()) x->text = s;
}
}  // namespace

void SettingsScreen::OnEnable() {
    // F11 switches fullscreen too; the screen shows where the window is now, and the next
    // change saves it.
    GameSettings::Current().fullscreen = Screen::fullScreen();
    Show();
}

void SettingsScreen::StepMusicVolume(int step) {
    if (Step(GameSettings::Current().musicVolume, step, GameSettings::kVolumeStep, 0, 1)) Changed();
}

void SettingsScreen::StepEffectsVolume(int step) {
    if (Step(GameSettings::Current().effectsVolume, step, GameSettings::kVolumeStep, 0, 1)) Changed();
}

void SettingsScreen::StepResolutionScale(int step) {
    if (Step(GameSettings::Current().resolutionScale, step, GameSettings::kScaleStep, Screen::kMinRenderScale, 1)) Changed();
}

void SettingsScreen::SetFullscreen(int on) {
    if (on != 0 && on != 1) return;
    // Unlike the steppers, this does not compare with the old value: pressing the state already
    // set still applies and saves.
    GameSettings::Current().fullscreen = on == 1;
    Changed();
}

void SettingsScreen::SetVsync(int on) {
    if (on != 0 && on != 1) return;
    GameSettings::Current().vsync = on == 1;
    Changed();
}

void SettingsScreen::Changed() {
    GameSettings& s = GameSettings::Current();
    s.Apply();
    s.Save();
    // Drawn last, so the labels show what the settings hold after Apply.
    Show();
}

void SettingsScreen::Show() {
    const GameSettings& s = GameSettings::Current();
    SetText(musicVolumeText, Percent("Music", s.musicVolume));
    SetText(effectsVolumeText, Percent("Effects", s.effectsVolume));
    SetText(resolutionScaleText, Percent("Resolution", s.resolutionScale));
    // Each pair gets opposite states, so one switch of the two is on whichever way the setting
    // stands.
    SetActive(fullscreenOnSwitch, s.fullscreen);
    SetActive(fullscreenOffSwitch, !s.fullscreen);
    SetActive(vsyncOnSwitch, s.vsync);
    SetActive(vsyncOffSwitch, !s.vsync);
}

ST_COMPONENT(SettingsScreen) {
    t.Field("musicVolumeText", &SettingsScreen::musicVolumeText);
    t.Field("effectsVolumeText", &SettingsScreen::effectsVolumeText);
    t.Field("resolutionScaleText", &SettingsScreen::resolutionScaleText);
    t.Field("fullscreenOnSwitch", &SettingsScreen::fullscreenOnSwitch);
    t.Field("fullscreenOffSwitch", &SettingsScreen::fullscreenOffSwitch);
    t.Field("vsyncOnSwitch", &SettingsScreen::vsyncOnSwitch);
    t.Field("vsyncOffSwitch", &SettingsScreen::vsyncOffSwitch);
    t.Method("StepMusicVolume", &SettingsScreen::StepMusicVolume);
    t.Method("StepEffectsVolume", &SettingsScreen::StepEffectsVolume);
    t.Method("StepResolutionScale", &SettingsScreen::StepResolutionScale);
    t.Method("SetFullscreen", &SettingsScreen::SetFullscreen);
    t.Method("SetVsync", &SettingsScreen::SetVsync);
}

}  // namespace st
