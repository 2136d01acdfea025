#pragma once
#include <optional>
#include <string_view>

namespace st {

// Game-controller buttons and axes in the layout of SDL's controller mapping (an Xbox-style
// pad), in SDL's own order so events map by number.
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
const char* GamepadButtonName(GamepadButton button);  // "?" for Count
const char* GamepadAxisName(GamepadAxis axis);        // "?" for Count

}  // namespace st
