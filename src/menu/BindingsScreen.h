#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/InputAction.h"
#include "platform/ui/Text.h"

namespace st {

// The controls page of the settings: one row per action (gas, brake, left, right, nitro,
// handbrake, pause, reset) with its keys and its controller buttons. Pressing a row's key cell
// (or controller cell) waits for the next key (or button) and binds it to that action: it
// becomes the action's first key, its second stays, and no other action keeps it. Escape
// leaves the wait without a change. Every change is applied at once and saved.
class BindingsScreen : public Component {
public:
    static constexpr InputAction kRows[] = {InputAction::Gas,       InputAction::Brake, InputAction::Left,
                                            InputAction::Right,     InputAction::Nitro, InputAction::Handbrake,
                                            InputAction::Pause,     InputAction::Reset};

    std::vector<Ref<Text>> keyTexts;     // one per row, in the order above
    std::vector<Ref<Text>> buttonTexts;
    Ref<Text> hint;                      // what the page waits for

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Rows 0..7; other numbers change nothing.
    void CaptureKey(int row);
    void CaptureButton(int row);
    void CancelCapture();
    void ResetBindings();

    int capturingRow() const { return row_; }

private:
    void Capture(int row, bool button);
    void Bound();
    void Show();

    int row_ = -1;  // the row waiting for a key or button, -1 none
    bool button_ = false;
};

}  // namespace st
