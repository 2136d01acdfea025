#pragma once
#include <SDL.h>

#include <array>

#include "platform/core/Transform.h"
#include "platform/input/KeyCode.h"

namespace st {

class InputSystem;

// Turns SDL's input events into InputSystem calls: keys by scancode (the key's place, so WASD
// stays WASD on any layout), mouse buttons and motion as the primary touch, touch-screen
// fingers as real touches with small ids from 1, and game-controller buttons and axes
// through SDL's controller mapping. Needs no SDL initialisation, so tests feed it made-up
// events.
class SdlInputTranslator {
public:
    // `windowSize` in SDL's window coordinates, `pixelSize` the drawable size (they differ on
    // high-DPI screens); positions come out in pixels with the origin at the bottom left.
    void SetSizes(Vec2 windowSize, Vec2 pixelSize);
    // Applies one event; false when it is not an input event.
    bool Apply(const SDL_Event& e, InputSystem& input);

    static KeyCode FromScancode(SDL_Scancode sc);

private:
    Vec2 MousePixels(int x, int y) const;
    int FingerSlot(SDL_FingerID id, bool create);

    Vec2 window_{1920, 1080};
    Vec2 pixels_{1920, 1080};
    std::array<SDL_FingerID, 16> fingers_{};
    std::array<bool, 16> used_{};
};

}  // namespace st
