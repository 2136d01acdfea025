#pragma once
#include <string_view>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace st {

// The game's view of the input devices, in the style game code expects: the touch list,
// keys and mouse buttons (held, pressed this frame, released this frame), the mouse position.
// Positions are screen pixels, origin bottom-left.
class Input {
public:
    static int touchCount();
    // Touch i of this frame (0 <= i < touchCount()); out of range gives a touch with finger -1.
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    // "Horizontal" (steering, -1..1) and "Vertical" (gas minus brake); 0 for other names.
    static float GetAxis(std::string_view name);
};

}  // namespace st
