/*
 * Converts controller buttons and axes to and from their names through two tables indexed by enum
 * value.
 */
#include "platform/input/GamepadCodes.h"

namespace st {
namespace {
constexpr const char* kButtons[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                                    "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr const char* kAxes[] = {"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
// These catch a table whose length differs from its enum, but not entries in the wrong order,
// which would silently give a control another's name.
static_assert(std::size(kButtons) == static_cast<size_t>(GamepadButton::Count));
static_assert(std::size(kAxes) == static_cast<size_t>(GamepadAxis::Count));
}  // namespace

// Names match exactly, case included: "DPadUp" is found and "dpadup" gives nullopt.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (name == kButtons[i]) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

const char* GamepadButtonName(GamepadButton b) {
    const auto i = static_cast<size_t>(b);
    // The bounds check covers Count and any value cast from an out-of-range number.
    return i < std::size(kButtons) ? kButtons[i] : "?";
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kAxes); ++i)
        if (name == kAxes[i]) return static_cast<GamepadAxis>(i);
    return std::nullopt;
}

const char* GamepadAxisName(GamepadAxis a) {
    const auto i = static_cast<size_t>(a);
    return i < std::size(kAxes) ? kAxes[i] : "?";
}

}  // namespace st
