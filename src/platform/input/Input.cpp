/*
 * Forwards each query to the current InputSystem, fetched anew on every call. With no system
 * running the answers are neutral: false, zero or an empty touch. Axes come from DrivingInput
 * instead, which has its own fallback.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace st {

int Input::touchCount() {
    InputSystem* in = InputSystem::Get();
    return in ? in->touches().count() : 0;
}

Touch Input::GetTouch(int i) {
    InputSystem* in = InputSystem::Get();
    // The null test must come first, as the count is read through the pointer. The warning calls
    // touchCount(), which does its own null test and reports 0 without a system.
    if (!in || i < 0 || i >= in->touches().count()) {
        Log::Warning("Input.GetTouch(" + std::to_string(i) + "): there are " + std::to_string(touchCount()) + " touches");
        return Touch{};
    }
    return in->touches().Get(i);
}

bool Input::GetKey(KeyCode k) {
    InputSystem* in = InputSystem::Get();
    return in && in->key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    InputSystem* in = InputSystem::Get();
    return in && in->keyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    InputSystem* in = InputSystem::Get();
    return in && in->keyUp(k);
}
bool Input::anyKey() {
    InputSystem* in = InputSystem::Get();
    return in && in->anyKey();
}
bool Input::anyKeyDown() {
    InputSystem* in = InputSystem::Get();
    return in && in->anyKeyDown();
}
bool Input::GetMouseButton(int b) {
    InputSystem* in = InputSystem::Get();
    return in && b >= 0 && in->mouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    InputSystem* in = InputSystem::Get();
    return in && b >= 0 && in->mouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    InputSystem* in = InputSystem::Get();
    return in && b >= 0 && in->mouseButtonUp(b);
}
Vec2 Input::mousePosition() {
    InputSystem* in = InputSystem::Get();
    return in ? in->mousePosition() : Vec2(0);
}

float Input::GetAxis(std::string_view name) {
    const DrivingInput& d = DrivingInput::Current();
    if (name == "Horizontal") return d.steer();
    if (name == "Vertical") return d.gas() - d.brake();
    return 0.0f;
}

}  // namespace st
