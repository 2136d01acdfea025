/*
 * Maps the path strings of bindings to ActionControl values, then reads such a value against a
 * snapshot of the devices. The string matters only while resolving; the other functions work from
 * the enum and the snapshot passed in and keep no state between calls. ReadControl gives the
 * value, while ControlUpdated and ControlReleased report movement and lifting, which the value
 * alone cannot show. A new control needs a row in the table and a case in each switch that
 * concerns it.
 */
#include "platform/input/ActionControlPath.h"

#include <cctype>
#include <string>

namespace st {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

ActionControl ResolveControlPath(std::string_view path) {
    const std::string p = Lower(path);
    struct Entry {
        const char* path;
        ActionControl control;
    };
    // Keys must be written in lower case, since they are compared with the lowered path:
    // "<Mouse>/leftButton" becomes "<mouse>/leftbutton" and gives MouseLeft. Several spellings may
    // share one control, as touch0 and primarytouch do.
    static constexpr Entry table[] = {
        {"<touchscreen>/press", ActionControl::TouchPress},
        {"<touchscreen>/position", ActionControl::TouchPosition},
        {"<touchscreen>/delta", ActionControl::TouchDelta},
        {"<touchscreen>/primarytouch/press", ActionControl::PrimaryTouchPress},
        {"<touchscreen>/primarytouch/position", ActionControl::PrimaryTouchPosition},
        {"<touchscreen>/primarytouch/delta", ActionControl::PrimaryTouchDelta},
        {"<touchscreen>/touch0/press", ActionControl::PrimaryTouchPress},
        {"<touchscreen>/touch0/position", ActionControl::PrimaryTouchPosition},
        {"<touchscreen>/touch0/delta", ActionControl::PrimaryTouchDelta},
        {"<mouse>/leftbutton", ActionControl::MouseLeft},
        {"<mouse>/press", ActionControl::MouseLeft},
        {"<mouse>/rightbutton", ActionControl::MouseRight},
        {"<mouse>/middlebutton", ActionControl::MouseMiddle},
        {"<mouse>/position", ActionControl::MousePosition},
        {"<mouse>/delta", ActionControl::MouseDelta},
        {"<pointer>/press", ActionControl::PointerPress},
        {"<pointer>/position", ActionControl::PointerPosition},
        {"<pointer>/delta", ActionControl::PointerDelta},
    };
    // The whole string has to match; a path with extra spaces or a wildcard falls through to None,
    // as an empty one does.
    for (const Entry& e : table)
        if (p == e.path) return e.control;
    return ActionControl::None;
}

bool IsButtonControl(ActionControl c) {
    switch (c) {
        case ActionControl::TouchPress:
        case ActionControl::PrimaryTouchPress:
        case ActionControl::MouseLeft:
        case ActionControl::MouseRight:
        case ActionControl::MouseMiddle:
        case ActionControl::PointerPress: return true;
        default: return false;
    }
}

// TouchPress follows anyTouch and PrimaryTouchPress follows primaryDown, so a snapshot with the
// first set and the second clear reads 1 for one and 0 for the other.
Vec2 ReadControl(ActionControl c, const ActionDeviceState& s) {
    auto button = [](bool b) { return Vec2(b ? 1.0f : 0.0f, 0); };
    switch (c) {
        case ActionControl::None: return Vec2(0);
        case ActionControl::TouchPress: return button(s.anyTouch);
        case ActionControl::PrimaryTouchPress:
        case ActionControl::PointerPress: return button(s.primaryDown);
        case ActionControl::TouchPosition:
        case ActionControl::PrimaryTouchPosition:
        case ActionControl::PointerPosition: return s.primaryPosition;
        case ActionControl::TouchDelta:
        case ActionControl::PrimaryTouchDelta:
        case ActionControl::PointerDelta: return s.primaryDelta;
        case ActionControl::MouseLeft: return button(s.mouse[0]);
        case ActionControl::MouseRight: return button(s.mouse[1]);
        case ActionControl::MouseMiddle: return button(s.mouse[2]);
        case ActionControl::MousePosition: return s.mousePosition;
        case ActionControl::MouseDelta: return s.mouseDelta;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compiler
    // warnings can point out a newly added control that has no case.
    return Vec2(0);
}

// Presses answer false because their release already shows as the value 0. Pointer and mouse
// positions and deltas answer false too, even though the pointer reads the same primary touch
// fields.
bool ControlReleased(ActionControl c, const ActionDeviceState& s) {
    switch (c) {
        case ActionControl::TouchPosition:
        case ActionControl::TouchDelta:
        case ActionControl::PrimaryTouchPosition:
        case ActionControl::PrimaryTouchDelta: return s.primaryLifted;
        default: return false;
    }
}

// Button controls answer false here; their changes have to be seen by comparing values.
bool ControlUpdated(ActionControl c, const ActionDeviceState& s) {
    switch (c) {
        case ActionControl::TouchPosition:
        case ActionControl::TouchDelta:
        case ActionControl::PrimaryTouchPosition:
        case ActionControl::PrimaryTouchDelta:
        case ActionControl::PointerPosition:
        case ActionControl::PointerDelta: return s.primaryMoved;
        case ActionControl::MousePosition:
        case ActionControl::MouseDelta: return s.mouseMoved;
        default: return false;
    }
}

}  // namespace st
