#pragma once
#include <optional>
#include <string_view>

namespace st {

// What the bindings file binds keys, buttons and axes to. The first six are the driving
// inputs; the rest are edges the game or the window acts on.
enum class InputAction {
    Gas, Brake, Left, Right, Nitro, Handbrake,
    Pause, Reset, Screenshot, FrameOverlay, Fullscreen, GraphicsQuality,
    Count
};

// "gas", "brake", "left", "right", "nitro", "handbrake", "pause", "reset", "screenshot",
// "frameOverlay", "fullscreen", "graphicsQuality".
std::optional<InputAction> InputActionFromName(std::string_view name);
const char* InputActionName(InputAction action);

}  // namespace st
