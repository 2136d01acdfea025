/*
 * Counts its own Pump calls as frames and feeds each recorded event once that count reaches the
 * event's frame.
 */
#include "platform/app/InputPlayback.h"

#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"

namespace st {

void InputPlayback::Pump(InputSystem& input) {
    if (window_) {
        input.SetDeviceTap(nullptr, true);
        window_->Pump(input);
        input.SetDeviceTap(nullptr, false);
    }
    for (; next_ < events_.size() && events_[next_].frame <= frame_; ++next_) {
        const InputEvent& e = events_[next_].event;
        if (e.kind == InputEvent::Kind::ScreenSize) {
            width_ = e.code;
            height_ = static_cast<int>(e.x);
        } else {
            input.Feed(e);
        }
    }
    // Comes after the window's pump, so a size the window has just set is put back to the recorded
    // one.
    if (width_ > 0 && height_ > 0 && (Screen::width() != width_ || Screen::height() != height_))
        Screen::SetSize(width_, height_);
    ++frame_;
}

}  // namespace st
