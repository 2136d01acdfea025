/*
 * Decides which keys, controller buttons and axis halves belong to each game action. Defaults
 * fills a table indexed by the InputAction value, Parse lays a JSON document over it, Load wraps
 * Parse with file reading and logging, and ToJson writes the same format back. The remaining
 * functions turn a binding into display text and a raw axis reading into an amount from 0 to 1.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"

namespace st {
namespace {
InputBindings::Binding Keys(std::initializer_list<KeyCode> k, std::initializer_list<GamepadButton> b = {},
                            std::initializer_list<InputBindings::AxisHalf> a = {}) {
    return InputBindings::Binding{k, b, a};
}

// Short forms for display; ToJson writes the GamepadButtonName spelling, so changing a label here
// does not alter written files.
const char* ButtonLabel(GamepadButton b) {
    switch (b) {
        case GamepadButton::LeftShoulder: return "LB";
        case GamepadButton::RightShoulder: return "RB";
        case GamepadButton::DPadUp: return "D-pad up";
        case GamepadButton::DPadDown: return "D-pad down";
        case GamepadButton::DPadLeft: return "D-pad left";
        case GamepadButton::DPadRight: return "D-pad right";
        default: return GamepadButtonName(b);
    }
}

// Triggers ignore the sign, and a positive LeftY counts as down. An axis not listed is shown as
// the right stick with its sign only.
const char* AxisLabel(const InputBindings::AxisHalf& h) {
    switch (h.axis) {
        case GamepadAxis::TriggerLeft: return "LT";
        case GamepadAxis::TriggerRight: return "RT";
        case GamepadAxis::LeftX: return h.positive ? "stick right" : "stick left";
        case GamepadAxis::LeftY: return h.positive ? "stick down" : "stick up";
        default: return h.positive ? "right stick +" : "right stick -";
    }
}

void Join(std::string& out, const char* item, const char* between) {
    if (!out.empty()) out += between;
    out += item;
}

// The index counts from zero, so the second key of gas is reported as /actions/gas/keys/1.
std::string Where(const std::string& action, const char* list, size_t i) {
    return "/actions/" + action + "/" + list + "/" + std::to_string(i);
}
}  // namespace

// Left and Right share the LeftX axis by taking opposite halves of it. Actions set with keys
// alone, such as Screenshot, have no controller input by default.
InputBindings InputBindings::Defaults() {
    using K = KeyCode;
    using B = GamepadButton;
    using A = GamepadAxis;
    InputBindings b;
    auto set = [&](InputAction a, Binding x) { b.actions[static_cast<size_t>(a)] = std::move(x); };
    set(InputAction::Gas, Keys({K::UpArrow, K::W}, {B::A}, {{A::TriggerRight, true}}));
    set(InputAction::Brake, Keys({K::DownArrow, K::S}, {}, {{A::TriggerLeft, true}}));
    set(InputAction::Left, Keys({K::LeftArrow, K::A}, {B::DPadLeft}, {{A::LeftX, false}}));
    set(InputAction::Right, Keys({K::RightArrow, K::D}, {B::DPadRight}, {{A::LeftX, true}}));
    set(InputAction::Nitro, Keys({K::LeftShift, K::RightShift}, {B::X, B::RightShoulder}));
    set(InputAction::Handbrake, Keys({K::Space}, {B::B, B::LeftShoulder}));
    set(InputAction::Pause, Keys({K::Escape}, {B::Start}));
    set(InputAction::Reset, Keys({K::R}, {B::Y}));
    set(InputAction::Screenshot, Keys({K::F12}));
    set(InputAction::FrameOverlay, Keys({K::F3}));
    set(InputAction::Fullscreen, Keys({K::F11}));
    set(InputAction::GraphicsQuality, Keys({K::F4}));
    return b;
}

// The result is built in b and moved to out only at the end, so a failure leaves out untouched and
// error naming the first problem met. Whatever the document leaves out keeps its default; an empty
// object gives exactly Defaults.
bool InputBindings::Parse(const nlohmann::json& doc, InputBindings& out, std::string& error) {
    InputBindings b = Defaults();
    if (!doc.is_object()) {
        error = "/: expected an object with \"actions\"";
        return false;
    }
    for (auto& [k, v] : doc.items())
        if (k != "deadzone" && k != "actions" && k != "touchControls") {
            error = "/" + k + ": unknown key (deadzone, touchControls, actions)";
            return false;
        }
    // The const operator[] requires the key to exist, so contains has to come first here and
    // below.
    if (doc.contains("touchControls")) {
        const auto& t = doc["touchControls"];
        if (!t.is_string() || (t != "auto" && t != "always")) {
            error = "/touchControls: expected \"auto\" or \"always\"";
            return false;
        }
        b.touchControlsAlways = t == "always";
    }
    if (doc.contains("deadzone")) {
        const auto& d = doc["deadzone"];
        // 1 itself is refused because AxisAmount divides by 1 - deadzone.
        if (!d.is_number() || d.get<double>() < 0 || d.get<double>() >= 1) {
            error = "/deadzone: expected a number from 0 up to (not including) 1";
            return false;
        }
        b.deadzone = d.get<float>();
    }
    if (doc.contains("actions")) {
        const auto& actions = doc["actions"];
        if (!actions.is_object()) {
            error = "/actions: expected an object of action names";
            return false;
        }
        for (auto& [name, entry] : actions.items()) {
            auto action = InputActionFromName(name);
            if (!action) {
                error = "/actions/" + name +
                        ": unknown action (gas, brake, left, right, nitro, handbrake, pause, reset, screenshot, "
                        "frameOverlay, fullscreen, graphicsQuality)";
                return false;
            }
            if (!entry.is_object()) {
                error = "/actions/" + name + ": expected an object with keys, buttons and axes";
                return false;
            }
            // Starts empty, not from the default, so an entry replaces the whole binding: a gas
            // entry with only keys loses the default controller button and trigger, and an empty
            // entry unbinds the action.
            Binding bind;
            for (auto& [list, items] : entry.items()) {
                if (list != "keys" && list != "buttons" && list != "axes") {
                    error = "/actions/" + name + "/" + list + ": unknown key (keys, buttons, axes)";
                    return false;
                }
                if (!items.is_array()) {
                    error = "/actions/" + name + "/" + list + ": expected an array of names";
                    return false;
                }
                for (size_t i = 0; i < items.size(); ++i) {
                    // get<std::string> throws on any other JSON type, so the type is tested first.
                    const std::string s = items[i].is_string() ? items[i].get<std::string>() : std::string();
                    if (list == "keys") {
                        auto k = KeyCodeFromName(s);
                        if (!k) {
                            error = Where(name, "keys", i) + ": unknown key " + items[i].dump();
                            return false;
                        }
                        bind.keys.push_back(*k);
                    } else if (list == "buttons") {
                        auto g = GamepadButtonFromName(s);
                        if (!g) {
                            error = Where(name, "buttons", i) + ": unknown controller button " + items[i].dump();
                            return false;
                        }
                        bind.buttons.push_back(*g);
                    } else {
                        // The length is tested first, so a lone sign or a non-string item is
                        // refused before any lookup. The sign is cut off for the lookup and later
                        // selects the half of the axis.
                        auto a = s.size() > 1 && (s[0] == '+' || s[0] == '-') ? GamepadAxisFromName(s.substr(1))
                                                                               : std::nullopt;
                        if (!a) {
                            error = Where(name, "axes", i) + ": expected \"+Axis\" or \"-Axis\" with a controller axis, got " +
                                    items[i].dump();
                            return false;
                        }
                        bind.axes.push_back({*a, s[0] == '+'});
                    }
                }
            }
            b.actions[static_cast<size_t>(*action)] = std::move(bind);
        }
    }
    out = std::move(b);
    return true;
}

InputBindings InputBindings::Load(const std::string& path) {
    std::string text;
    if (!Assets::ReadText(path, text)) {
        Log::Error("input bindings: cannot read " + path + "; using the default bindings");
        return Defaults();
    }
    // The arguments mean no callback, no exceptions and comments allowed; malformed text comes
    // back as a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) {
        Log::Error("input bindings: " + path + ": malformed JSON; using the default bindings");
        return Defaults();
    }
    InputBindings b;
    std::string err;
    // One bad entry gives up the whole file, not just that entry, so file and default bindings are
    // not mixed after an error.
    if (!Parse(doc, b, err)) {
        Log::Error("input bindings: " + path + ": " + err + "; using the default bindings");
        return Defaults();
    }
    return b;
}

nlohmann::json InputBindings::ToJson() const {
    nlohmann::json actionsDoc = nlohmann::json::object();
    for (size_t a = 0; a < actions.size(); ++a) {
        nlohmann::json keys = nlohmann::json::array(), buttons = nlohmann::json::array(), axes = nlohmann::json::array();
        for (KeyCode k : actions[a].keys) keys.push_back(KeyCodeName(k));
        for (GamepadButton g : actions[a].buttons) buttons.push_back(GamepadButtonName(g));
        for (const AxisHalf& h : actions[a].axes) axes.push_back((h.positive ? "+" : "-") + std::string(GamepadAxisName(h.axis)));
        // All three lists are written even when empty. Parse reads three empty lists as an unbound
        // action, so one cleared of its bindings does not return to its default on reload.
        actionsDoc[InputActionName(static_cast<InputAction>(a))] = {{"keys", keys}, {"buttons", buttons}, {"axes", axes}};
    }
    return {{"deadzone", deadzone}, {"touchControls", touchControlsAlways ? "always" : "auto"}, {"actions", actionsDoc}};
}

std::string InputBindings::KeysLabel(const Binding& b, const char* between) {
    std::string out;
    for (KeyCode k : b.keys) Join(out, KeyCodeName(k), between);
    return out;
}

// Buttons come before axes: the default Left binding joined with " / " reads "D-pad left / stick
// left".
std::string InputBindings::PadLabel(const Binding& b, const char* between) {
    std::string out;
    for (GamepadButton g : b.buttons) Join(out, ButtonLabel(g), between);
    for (const AxisHalf& h : b.axes) Join(out, AxisLabel(h), between);
    return out;
}

// Rescales what lies beyond the dead zone, so the amount rises from 0 at its edge without a jump.
// With deadzone 0.2, a value of -0.6 on the negative half becomes 0.6 and then 0.4 / 0.8 = 0.5,
// while the positive half gives 0. The clamp keeps readings beyond 1 at 1.
float InputBindings::AxisAmount(const AxisHalf& half, float value) const {
    const float v = half.positive ? value : -value;
    if (v <= deadzone) return 0.0f;
    return std::clamp((v - deadzone) / (1.0f - deadzone), 0.0f, 1.0f);
}

}  // namespace st
