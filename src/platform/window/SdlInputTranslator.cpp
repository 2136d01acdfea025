/*
 * Translates single SDL events into calls on the input system. Apply is the entry point; it uses
 * the sizes from SetSizes to turn mouse and finger positions into pixels, and a table of 16 slots
 * to give SDL's finger ids small numbers. That table is the state carried from one event to the
 * next, so a finger's down, motion and up events must all pass through the same translator.
 */
#include "platform/window/SdlInputTranslator.h"

#include <algorithm>

#include "platform/input/InputSystem.h"

namespace st {

void SdlInputTranslator::SetSizes(Vec2 windowSize, Vec2 pixelSize) {
    // Sides of at least 1 keep the division in MousePixels away from zero, for instance when a
    // window reports no size.
    window_ = glm::max(windowSize, Vec2(1));
    pixels_ = glm::max(pixelSize, Vec2(1));
}

// Scales window coordinates to pixels and flips y, since SDL counts down from the top. With a
// 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 1440 - 100) = (200, 1340).
Vec2 SdlInputTranslator::MousePixels(int x, int y) const {
    const Vec2 scale = pixels_ / window_;
    return Vec2(static_cast<float>(x) * scale.x, pixels_.y - static_cast<float>(y) * scale.y);
}

// Returns the finger's slot, or -1 if it has none. With `create`, an unknown finger takes the
// lowest free slot. A 17th finger finds the table full and gets -1, and its motion and up events
// are then ignored as well.
int SdlInputTranslator::FingerSlot(SDL_FingerID id, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (used_[i] && fingers_[i] == id) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    return -1;
}

KeyCode SdlInputTranslator::FromScancode(SDL_Scancode sc) {
    // The range cases need KeyCode to number these keys in a row, as SDL does: D is three after A
    // in both.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL puts 0 after 9, not before 1, so it falls outside the digit range above.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// True means the event was of an input kind, even if nothing came of it, as with a repeated key or
// one without a KeyCode.
bool SdlInputTranslator::Apply(const SDL_Event& e, InputSystem& in) {
    // Buttons other than left, right and middle all share number 3.
    auto mouseButton = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 3; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, so a held key gives one KeyDown.
            if (e.key.repeat) return true;
            const KeyCode k = FromScancode(e.key.keysym.scancode);
            if (k == KeyCode::None) return true;
            if (e.type == SDL_KEYDOWN) in.KeyDown(k);
            else in.KeyUp(k);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send made-up mouse events; the fingers are handled as such.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN) in.MouseDown(mouseButton(e.button.button), MousePixels(e.button.x, e.button.y));
            else in.MouseUp(mouseButton(e.button.button), MousePixels(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            in.MouseMove(MousePixels(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return true;
            // SDL gives finger positions as fractions from the top left. In a 1920x1080 drawable,
            // (0.25, 0.25) becomes (480, 810).
            const Vec2 p(std::clamp(e.tfinger.x, 0.0f, 1.0f) * pixels_.x, (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * pixels_.y);
            const int id = slot + 1;  // 0 is the mouse's
            if (e.type == SDL_FINGERDOWN) in.FingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) in.FingerMove(id, p);
            else {
                in.FingerUp(id, p);
                // The slot is freed after FingerUp has used its id; the next new finger may then
                // get the same id.
                used_[static_cast<size_t>(slot)] = false;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The cast takes SDL's button number as it is, so GamepadButton must keep SDL's order.
            // Numbers from Count up are dropped.
            if (e.cbutton.button < static_cast<int>(GamepadButton::Count))
                in.GamepadButtonChange(static_cast<GamepadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Axis values run from -32768 to 32767. The lowest would divide to slightly below -1,
            // hence the clamp.
            if (e.caxis.axis < static_cast<int>(GamepadAxis::Count))
                in.GamepadAxisChange(static_cast<GamepadAxis>(e.caxis.axis),
                                     std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events just for opened controllers. Here `which` is a
            // device index, whereas in the removal event it is an instance id.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
            in.GamepadDisconnected();
            return true;
        default: return false;
    }
}

}  // namespace st
