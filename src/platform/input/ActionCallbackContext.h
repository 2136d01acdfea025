#pragma once
#include "platform/core/Transform.h"

namespace st {

class InputActionDef;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What an action's started, performed and canceled handlers receive.
struct ActionCallbackContext {
    InputActionDef* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0;  // unscaled seconds
    Vec2 value{0};    // the action's value at the event (buttons: x)

    template <class T>
    T ReadValue() const;
};

template <>
inline Vec2 ActionCallbackContext::ReadValue<Vec2>() const { return value; }
template <>
inline float ActionCallbackContext::ReadValue<float>() const { return value.x; }

}  // namespace st
