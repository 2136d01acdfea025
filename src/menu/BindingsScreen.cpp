/*
 * Shows the current key and controller bindings and captures a new one for a chosen cell. The
 * state is a row number and a flag for key or button: Capture sets them, Update polls the input
 * while a row waits, and a hit is passed to the settings. Bound then applies, saves and redraws.
 * Show rebuilds every cell from the settings and the waiting state, so it must run after each
 * change of either.
 */
#include "menu/BindingsScreen.h"

#include <cctype>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "shell/GameSettings.h"

namespace st {
namespace {
// Taken from the table, so the range check and the loops follow when a row is added.
constexpr int kRowCount = static_cast<int>(std::size(BindingsScreen::kRows));
constexpr const char* kIdleHint = "Press a key or controller cell, then the new key or button";

std::string Upper(const char* s) {
    std::string out(s);
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The cell waiting for a key or button stands out in the hint's colour.
void SetText(const Ref<Text>& t, const std::string& s, bool waiting = false) {
    Text* x = t.get();
    if (!x) return;
    x->text = s;
    // The colour is written on every call, so a cell turns white again once its wait is over.
    x->color = waiting ? Color(1, 0.85f, 0.35f, 1) : Color(1, 1, 1, 1);
}
}  // namespace

void BindingsScreen::OnEnable() {
    // The page opens with no cell waiting, and the redraw picks up bindings changed elsewhere.
    row_ = -1;
    Show();
}

void BindingsScreen::OnDisable() { row_ = -1; }

void BindingsScreen::CaptureKey(int row) { Capture(row, false); }
void BindingsScreen::CaptureButton(int row) { Capture(row, true); }

void BindingsScreen::Capture(int row, bool button) {
    // A row out of range is ignored, and a wait already running goes on.
    if (row < 0 || row >= kRowCount) return;
    // There is one waiting cell at most: pressing another cell moves the wait there.
    row_ = row;
    button_ = button;
    Show();
}

void BindingsScreen::CancelCapture() {
    row_ = -1;
    Show();
}

void BindingsScreen::ResetBindings() {
    row_ = -1;
    GameSettings::Current().ResetBindings();
    Bound();
}

void BindingsScreen::Update() {
    if (row_ < 0) return;
    InputSystem* in = InputSystem::Get();
    if (!in) return;
    // Tested before the scans and for controller waits too, so Escape cancels either kind and
    // cannot be bound here.
    if (in->keyDown(KeyCode::Escape)) return CancelCapture();
    const InputAction action = kRows[row_];
    if (!button_) {
        // The scan starts after None. If several keys go down in one frame, the lowest key code is
        // taken.
        for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k)
            if (in->keyDown(static_cast<KeyCode>(k))) {
                GameSettings::Current().Rebind(action, static_cast<KeyCode>(k));
                // Cleared before Bound redraws, otherwise the cell would still read PRESS A KEY.
                row_ = -1;
                return Bound();
            }
    } else {
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
            if (in->gamepadButtonDown(static_cast<GamepadButton>(b))) {
                GameSettings::Current().Rebind(action, static_cast<GamepadButton>(b));
                row_ = -1;
                return Bound();
            }
    }
}

void BindingsScreen::Bound() {
    GameSettings& s = GameSettings::Current();
    s.Apply();
    s.Save();
    Show();
}

void BindingsScreen::Show() {
    const InputBindings b = GameSettings::Current().Bindings();
    for (int r = 0; r < kRowCount; ++r) {
        const InputBindings::Binding& bind = b[kRows[r]];
        std::string keys = InputBindings::KeysLabel(bind), pad = InputBindings::PadLabel(bind);
        if (r == row_ && !button_) keys = "PRESS A KEY";
        if (r == row_ && button_) pad = "PRESS A BUTTON";
        // A scene with fewer cells than rows is accepted: the surplus rows are not drawn. An
        // action without a key shows a dash.
        if (static_cast<size_t>(r) < keyTexts.size()) SetText(keyTexts[r], keys.empty() ? "-" : keys, r == row_ && !button_);
        if (static_cast<size_t>(r) < buttonTexts.size()) SetText(buttonTexts[r], pad.empty() ? "-" : pad, r == row_ && button_);
    }
    Text* h = hint.get();
    if (!h) return;
    if (row_ < 0) h->text = kIdleHint;
    else
        h->text = (std::string(button_ ? "Press a controller button" : "Press a key") + " for " +
                          Upper(InputActionName(kRows[row_])) + "  (Esc: cancel)");
}

ST_COMPONENT(BindingsScreen) {
    t.Field("keyTexts", &BindingsScreen::keyTexts);
    t.Field("buttonTexts", &BindingsScreen::buttonTexts);
    t.Field("hint", &BindingsScreen::hint);
    t.Method("CaptureKey", &BindingsScreen::CaptureKey);
    t.Method("CaptureButton", &BindingsScreen::CaptureButton);
    t.Method("CancelCapture", &BindingsScreen::CancelCapture);
    t.Method("ResetBindings", &BindingsScreen::ResetBindings);
}

}  // namespace st
