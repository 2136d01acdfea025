#pragma once
#include <string_view>

#include "platform/core/Transform.h"

namespace st {

// The controls of the touch screen and the mouse that action-asset bindings can name. The
// mouse's left button also drives the primary touch (see InputSystem), so touch bindings work
// with a mouse too.
enum class ActionControl {
    None,  // a path this game has no device for: the binding stays silent
    TouchPress,            // <Touchscreen>/press: any finger down
    TouchPosition,         // <Touchscreen>/position (the primary touch's)
    TouchDelta,            // <Touchscreen>/delta
    PrimaryTouchPress,     // <Touchscreen>/primaryTouch/press
    PrimaryTouchPosition,  // <Touchscreen>/primaryTouch/position
    PrimaryTouchDelta,     // <Touchscreen>/primaryTouch/delta
    MouseLeft, MouseRight, MouseMiddle,  // <Mouse>/leftButton ... (<Mouse>/press = left)
    MousePosition, MouseDelta,
    PointerPress, PointerPosition, PointerDelta,  // <Pointer>/...: the primary touch
};

// What the devices hold at one evaluation (positions in screen pixels, origin bottom-left).
struct ActionDeviceState {
    bool anyTouch = false;
    bool primaryDown = false;
    bool primaryLifted = false;  // the primary touch ended since the last evaluation
    bool primaryMoved = false;   // the primary touch moved since the last evaluation
    Vec2 primaryPosition{0};
    Vec2 primaryDelta{0};
    bool mouse[3] = {false, false, false};
    Vec2 mousePosition{0};
    Vec2 mouseDelta{0};
    bool mouseMoved = false;
};

// Control paths compare without regard to case, as the input package does.
ActionControl ResolveControlPath(std::string_view path);
bool IsButtonControl(ActionControl c);
// The control's value: buttons 0/1 in x, vectors as they are.
Vec2 ReadControl(ActionControl c, const ActionDeviceState& s);
// Whether the touch behind a control lifted (pass-through actions cancel then).
bool ControlReleased(ActionControl c, const ActionDeviceState& s);
// Whether a control's device reported it this evaluation (a finger moving the same way frame
// after frame gives the same value each time, and each is an event of its own).
bool ControlUpdated(ActionControl c, const ActionDeviceState& s);

}  // namespace st
