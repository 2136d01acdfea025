/*
 * Collects what the devices feed during one pump and stamps it with a frame number, counted in
 * Pump calls.
 */
#include "platform/app/InputRecorder.h"

#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"

namespace st {

void InputRecorder::Pump(InputSystem& input) {
    const int w = Screen::width(), h = Screen::height();
    std::vector<InputEvent> fed;
    input.SetDeviceTap(&fed, false);
    if (devices_) devices_->Pump(input);
    // Must be cleared before returning, since the tap points at a local vector.
    input.SetDeviceTap(nullptr, false);
    for (const InputEvent& e : fed) events_.push_back({frame_, e});
    if (Screen::width() != w || Screen::height() != h)
        events_.push_back({frame_, {InputEvent::Kind::ScreenSize, Screen::width(), static_cast<float>(Screen::height()), 0}});
    ++frame_;
}

}  // namespace st
