#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/MethodBinding.h"

namespace st {

// A pressable UI element. A click (a pointer pressed and released over the same button, or
// the automation `click` verb) runs the scene-file bindings in `onClick` in order, then the
// listeners added in code. A button that is not interactable, is disabled, sits under an
// inactive object or under a non-interactable CanvasGroup ignores pointers and clicks.
// Pointers hit a button through a raycast-target graphic on it or below it; a button with
// no graphic on its own object is hit through its own rect.
//
// Hold-to-drive controls also bind `onPress` and `onRelease`: they run when the button
// becomes held (by the first pointer, or by a device through Hold) and when the last hold
// lets go, so a key and a finger on the same control press it once.
//
// Scene fields: interactable, onClick, onPress, onRelease (lists of {target, component, method, arg}).
class Button final : public Component {
public:
    bool interactable = true;
    std::vector<MethodBinding> onClick;
    std::vector<MethodBinding> onPress;
    std::vector<MethodBinding> onRelease;

    // Listeners that last as long as the button; the returned id removes one again.
    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners();  // code listeners only; the scene's bindings stay
    // Told true when the first pointer goes down on the button and false when the last one
    // comes up again (hold-to-drive pedals). Pointers that went down while it could not be
    // pressed are not told.
    int AddPressListener(std::function<void(bool down)> fn);

    // Interactable, enabled, active in the hierarchy and allowed by every CanvasGroup above.
    bool CanPress() const;
    // Held by a pointer or a device.
    bool isPressed() const { return pressCount_ > 0 || held_; }
    bool pointerPressed() const { return pressCount_ > 0; }

    // Runs the click (no checks; the pointer code and the automation hook check CanPress).
    void Click();
    // Pointer state, from the EventSystem.
    void PointerDown();
    void PointerUp();
    // A device (key, controller, script) holds or lets go of the control this button stands
    // for; it runs the press bindings like a pointer would, also while the button is hidden.
    void Hold(bool down);
    // Lets go of every pointer and device hold at once (the controls were switched off).
    void ReleaseAll();

    bool wantsFrameCalls() const override { return false; }

    // How far the button is drawn pushed in (0 up, 1 fully pressed); eased by the renderer
    // towards isPressed(), never read by game logic.
    float pressDepth = 0;

private:
    struct Listener {
        int id;
        std::function<void()> click;
        std::function<void(bool)> press;
    };
    std::vector<Listener> listeners_;
    void NotifyPointer(bool down);
    void UpdatePressed();
    void RunBindings(const std::vector<MethodBinding>& bindings, const char* what);

    int nextListener_ = 1;
    int pressCount_ = 0;
    bool held_ = false;
    bool pressed_ = false;  // the press bindings last ran for a press (not yet for its release)
};

}  // namespace st
