#pragma once
#include <cstdint>

namespace st {

// One call a device made into the input system (see InputSystem::Feed), as a replay keeps it.
struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        PadButtonDown,
        PadButtonUp,
        PadAxis,
        PadGone,
        ReleaseAll,
        TouchFirst,  // code 0/1
        ScreenSize,  // the window's drawable: code width, x height (not an input-system call)
        Count
    };
    Kind kind = Kind::KeyDown;
    int code = 0;  // key, button, finger, axis, or flag
    float x = 0, y = 0;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace st
