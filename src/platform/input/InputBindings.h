#pragma once
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/input/GamepadCodes.h"
#include "platform/input/InputAction.h"
#include "platform/input/KeyCode.h"

namespace st {

// Which keys, controller buttons and controller axes drive each action; read from
// assets/input/bindings.json:
//   {"deadzone": 0.2, "actions": {"gas": {"keys": ["Up", "W"], "buttons": ["A"],
//                                         "axes": ["+TriggerRight"]}, ...}}
// An axis is "+Name" or "-Name": the half of the axis that drives the action. Actions the
// file leaves out keep their default bindings. "touchControls": "always" keeps the on-screen
// driving controls up whatever the player drives with ("auto", the default: they show after
// a touch and give way to key hints after a key or a controller).
class InputBindings {
public:
    struct AxisHalf {
        GamepadAxis axis;
        bool positive;
        bool operator==(const AxisHalf&) const = default;
    };
    struct Binding {
        std::vector<KeyCode> keys;
        std::vector<GamepadButton> buttons;
        std::vector<AxisHalf> axes;
        bool operator==(const Binding&) const = default;
    };

    float deadzone = 0.2f;
    bool touchControlsAlways = false;
    std::array<Binding, static_cast<size_t>(InputAction::Count)> actions;

    const Binding& operator[](InputAction a) const { return actions[static_cast<size_t>(a)]; }

    // The bindings the game ships with (the same as the file).
    static InputBindings Defaults();
    // Reads a bindings document over the defaults; false with `error` naming the JSON path.
    static bool Parse(const nlohmann::json& doc, InputBindings& out, std::string& error);
    // Reads the file; on any problem logs one error naming the file and the place, and
    // returns the defaults.
    static InputBindings Load(const std::string& path);
    // The whole set as a bindings document (every action listed), which Parse reads back to
    // the same bindings.
    nlohmann::json ToJson() const;

    // What the player reads for a binding: its keys ("Up / W"), its controller buttons and
    // axes ("A / RT"); empty when it has none.
    static std::string KeysLabel(const Binding& b, const char* between = " / ");
    static std::string PadLabel(const Binding& b, const char* between = " / ");

    // How far an axis value (-1..1) pushes an axis half, past the dead zone, as 0..1.
    float AxisAmount(const AxisHalf& half, float value) const;
};

}  // namespace st
