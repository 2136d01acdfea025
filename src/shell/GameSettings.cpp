/*
 * Turns a JSON file into the player's settings, hands them to the engine and writes them back.
 * Load resets the object and overlays the keys that pass their checks; ReadBindings fills the
 * overrides per action, and Bindings lays these over the shipped set whenever the merged result is
 * needed. Rebind and ResetBindings change only the overrides in memory, so a caller needs Apply to
 * make them felt and Save to keep them. Save writes to the path of the last Load.
 */
#include "shell/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/device/UserDirs.h"
#include "platform/input/InputSystem.h"

namespace st {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Keys listed here are left out of unknown_, so one that is listed but not written by Save would
// vanish from the file at the next save.
constexpr const char* kKnown[] = {"version", "musicVolume", "effectsVolume", "fullscreen", "vsync",
                                  "resolutionScale", "ghost", "bindings"};

std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Steps sit on a grid of hundredths, so 0.1 ten times is 1 again.
float Hundredths(double v) { return static_cast<float>(std::round(v * 100.0) / 100.0); }

template <typename T>
void RemoveAll(std::vector<T>& list, T item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// `item` first, then what the list held after its first entry (without `item`).
template <typename T>
std::vector<T> WithFirst(const std::vector<T>& was, T item) {
    std::vector<T> out{item};
    for (size_t i = 1; i < was.size(); ++i)
        if (was[i] != item) out.push_back(was[i]);
    return out;
}
}  // namespace

GameSettings& GameSettings::Current() {
    // The file is read on the first call only; later calls return the same object, with any
    // changes made to it since.
    static GameSettings s = [] {
        GameSettings g;
        g.Load(DefaultPath());
        return g;
    }();
    return s;
}

fs::path GameSettings::DefaultPath() {
    const fs::path config = UserDirs::Config();
    // Without a config folder the path stays empty, which Load takes as the defaults and Save
    // refuses.
    return config.empty() ? fs::path() : config / "stunttracks" / "settings.json";
}

void GameSettings::Load(const fs::path& path) {
    *this = GameSettings();
    // Set after the reset, which clears it, and before the early returns, so that Save can create
    // a file that did not exist yet.
    path_ = path;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The false turns parse exceptions off; broken text comes back as a discarded value and is
    // caught below.
    const json j = json::parse(ss.str(), nullptr, false);
    const std::string file = path.string();
    if (j.is_discarded() || !j.is_object()) {
        Log::Alert(Log::Level::Warning, file + ": is not a JSON object; using the default settings");
        return;
    }
    // One message per bad key; that key keeps its default.
    const auto bad = [&](const std::string& key, const std::string& what, const std::string& fallback) {
        Log::Alert(Log::Level::Warning, file + ": /" + key + " " + what + "; using the default (" + fallback + ")");
    };
    // At this point `out` still holds the default from the reset, so leaving it alone keeps the
    // default and lets the message print it. The same goes for `level`.
    const auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return;
        if (j[key].is_boolean()) out = j[key].get<bool>();
        else bad(key, "is not true or false", out ? "true" : "false");
    };
    const auto level = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return;
        const json& v = j[key];
        // The range is checked before rounding; 0.337 is then stored as 0.34.
        if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi) out = Hundredths(v.get<double>());
        else bad(key, "is not a number from " + Number(lo) + " to " + Number(hi), Number(out));
    };
    // The version never stops the load: a bad or newer one only leads to a message, and the other
    // keys are still read.
    if (j.contains("version")) {
        const json& v = j["version"];
        if (!v.is_number_integer() || v.get<int64_t>() < 1)
            bad("version", "is not a whole number from 1", std::to_string(kVersion));
        else if (v.get<int64_t>() > kVersion)
            Log::Info(file + ": written by a newer game (version " + v.dump() + "); reading what this one knows");
    }
    level("musicVolume", musicVolume, 0.0f, 1.0f);
    level("effectsVolume", effectsVolume, 0.0f, 1.0f);
    flag("fullscreen", fullscreen);
    flag("vsync", vsync);
    level("resolutionScale", resolutionScale, Screen::kMinRenderScale, 1.0f);
    flag("ghost", ghost);
    if (j.contains("bindings")) ReadBindings(j["bindings"]);
    json unknown = json::object();
    for (auto& [k, v] : j.items())
        if (std::find(std::begin(kKnown), std::end(kKnown), k) == std::end(kKnown)) unknown[k] = v;
    // Kept as text and parsed again in Save; with no unknown keys it stays empty, and Save starts
    // from an empty object.
    if (!unknown.empty()) unknown_ = unknown.dump();
}

// Each list is taken whole or not at all. If one key name of an action is bad, its keys stay as
// shipped, while a good buttons list of the same action still counts.
void GameSettings::ReadBindings(const json& b) {
    const std::string file = path_.string();
    const auto bad = [&](const std::string& where, const std::string& what) {
        Log::Alert(Log::Level::Warning, file + ": /bindings" + where + " " + what + "; using the default bindings there");
    };
    if (!b.is_object()) return bad("", "is not an object of actions");
    for (auto& [name, entry] : b.items()) {
        const auto action = InputActionFromName(name);
        if (!action) {
            bad("/" + name, "is not an action (gas, brake, left, right, nitro, handbrake, pause, reset, ...)");
            continue;
        }
        if (!entry.is_object()) {
            bad("/" + name, "is not an object with keys and buttons");
            continue;
        }
        const auto a = static_cast<size_t>(*action);
        for (auto& [list, items] : entry.items()) {
            const std::string where = "/" + name + "/" + list;
            if (list != "keys" && list != "buttons") {
                bad(where, "is not known (keys, buttons)");
                continue;
            }
            if (!items.is_array()) {
                bad(where, "is not a list of names");
                continue;
            }
            std::vector<KeyCode> ks;
            std::vector<GamepadButton> bs;
            bool ok = true;
            for (size_t i = 0; i < items.size() && ok; ++i) {
                const std::string s = items[i].is_string() ? items[i].get<std::string>() : std::string();
                if (list == "keys") {
                    // KeyCode::None counts as a bad name, so an override can't hold a key that
                    // stands for no key.
                    if (auto k = KeyCodeFromName(s); k && *k != KeyCode::None) ks.push_back(*k);
                    else ok = false;
                } else {
                    if (auto g = GamepadButtonFromName(s)) bs.push_back(*g);
                    else ok = false;
                }
                if (!ok) bad(where + "/" + std::to_string(i), "is not a " + std::string(list == "keys" ? "key" : "controller button") + " name (" + items[i].dump() + ")");
            }
            if (!ok) continue;
            // An empty array gets here as well and becomes an override with no entries, which
            // leaves the action without keys or buttons of that kind.
            if (list == "keys") keys[a] = std::move(ks);
            else buttons[a] = std::move(bs);
        }
    }
}

json GameSettings::BindingsJson() const {
    json out = json::object();
    for (size_t a = 0; a < keys.size(); ++a) {
        // Actions without an override are left out, so they go on following the shipped bindings
        // if those change. An empty override is written as an empty list.
        if (!keys[a] && !buttons[a]) continue;
        json e = json::object();
        if (keys[a]) {
            e["keys"] = json::array();
            for (KeyCode k : *keys[a]) e["keys"].push_back(KeyCodeName(k));
        }
        if (buttons[a]) {
            e["buttons"] = json::array();
            for (GamepadButton g : *buttons[a]) e["buttons"].push_back(GamepadButtonName(g));
        }
        out[InputActionName(static_cast<InputAction>(a))] = std::move(e);
    }
    return out;
}

bool GameSettings::Save() {
    if (path_.empty()) return false;
    std::error_code ec;
    // An error here is not reported on its own; if the folder is missing, opening the temporary
    // file fails and the check after the write reports it.
    fs::create_directories(path_.parent_path(), ec);
    // The unknown keys go in first, so the known ones set below win over them.
    json j = unknown_.empty() ? json::object() : json::parse(unknown_, nullptr, false);
    if (!j.is_object()) j = json::object();
    j["version"] = kVersion;
    j["musicVolume"] = musicVolume;
    j["effectsVolume"] = effectsVolume;
    j["fullscreen"] = fullscreen;
    j["vsync"] = vsync;
    j["resolutionScale"] = resolutionScale;
    j["ghost"] = ghost;
    j["bindings"] = BindingsJson();
    // The text goes to settings.json.new in the same folder and then takes the old file's place by
    // rename, so a failed write leaves the old settings there.
    const fs::path temp = path_.string() + ".new";
    {
        // The stream has its own block so that it is closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out.good()) {
            Log::Alert(Log::Level::Warning, path_.string() + ": the settings cannot be saved there");
            return false;
        }
    }
    fs::rename(temp, path_, ec);
    if (ec) Log::Alert(Log::Level::Warning, path_.string() + ": the settings cannot be saved there (" + ec.message() + ")");
    return !ec;
}

void GameSettings::Apply() const {
    Screen::SetFullScreen(fullscreen);
    Screen::SetVSync(vsync);
    Screen::SetRenderScale(resolutionScale);
    AudioSystem::SetBusLevel(AudioBus::Music, musicVolume);
    AudioSystem::SetBusLevel(AudioBus::Effects, effectsVolume);
    // True as soon as one action has an override, even an empty one. Without overrides the start
    // bindings are null, while a running input system still gets the full set.
    const bool own = std::any_of(keys.begin(), keys.end(), [](const auto& k) { return k.has_value(); }) ||
                     std::any_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.has_value(); });
    const InputBindings b = Bindings();
    InputSystem::SetStartBindings(own ? &b : nullptr);
    if (InputSystem* in = InputSystem::Get()) in->SetBindings(b);
}

InputBindings GameSettings::Bindings() const {
    InputBindings b = InputSystem::FileBindings();
    for (size_t a = 0; a < keys.size(); ++a) {
        // Only the lists are replaced, so everything else in the shipped bindings passes through
        // unchanged.
        if (keys[a]) b.actions[a].keys = *keys[a];
        if (buttons[a]) b.actions[a].buttons = *buttons[a];
    }
    return b;
}

void GameSettings::Rebind(InputAction action, KeyCode key) {
    // Works from the merged bindings, so a key is also taken from an action that has only shipped
    // keys so far. With gas [W, Up] and brake [S, Down], giving S to gas makes gas [S, Up] and
    // brake [Down].
    const InputBindings now = Bindings();
    for (size_t a = 0; a < keys.size(); ++a) {
        std::vector<KeyCode> list = now.actions[a].keys;
        if (a == static_cast<size_t>(action)) {
            keys[a] = WithFirst(list, key);
        } else if (std::find(list.begin(), list.end(), key) != list.end()) {
            RemoveAll(list, key);
            keys[a] = std::move(list);
        }
    }
    Tidy();
}

// Works like the key version but leaves the keys alone. An action that loses its only button ends
// up with an empty override, not with its shipped button.
void GameSettings::Rebind(InputAction action, GamepadButton button) {
    const InputBindings now = Bindings();
    for (size_t a = 0; a < buttons.size(); ++a) {
        std::vector<GamepadButton> list = now.actions[a].buttons;
        if (a == static_cast<size_t>(action)) {
            buttons[a] = WithFirst(list, button);
        } else if (std::find(list.begin(), list.end(), button) != list.end()) {
            RemoveAll(list, button);
            buttons[a] = std::move(list);
        }
    }
    Tidy();
}

void GameSettings::ResetBindings() {
    keys.fill(std::nullopt);
    buttons.fill(std::nullopt);
}

// Run after each Rebind, so an action put back to its shipped keys no longer counts as changed in
// Apply or Save. The comparison heeds order: [Up, W] stays an override of [W, Up].
void GameSettings::Tidy() {
    const InputBindings& shipped = InputSystem::FileBindings();
    for (size_t a = 0; a < keys.size(); ++a) {
        if (keys[a] && *keys[a] == shipped.actions[a].keys) keys[a].reset();
        if (buttons[a] && *buttons[a] == shipped.actions[a].buttons) buttons[a].reset();
    }
}

}  // namespace st
