/*
 * Writes a recorded run to JSON and reads it back, turning down values outside the ranges set
 * here. Save packs frame lengths into runs and events into five-element arrays, and Load unpacks
 * the same layout, so the two must change together. LevelVersions hashes the level files present
 * now, in the form Mismatch compares with the recorded `levels`. Load does not compare builds or
 * levels, so that takes a separate call to Mismatch. A failed Load leaves the fields read so far
 * in the object, so only its return value tells whether they can be used.
 */
#include "platform/app/ReplayFile.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/Assets.h"
#include "platform/input/GamepadCodes.h"
#include "platform/input/KeyCode.h"

namespace st {
namespace fs = std::filesystem;
namespace {
constexpr const char* kKind = "stunttracks-replay";

// The names of InputEvent kinds in the file, in the enum's order.
constexpr const char* kKindNames[] = {"keyDown",    "keyUp",       "mouseDown",     "mouseUp",     "mouseMove",
                                      "fingerDown", "fingerMove",  "fingerUp",      "fingerCancel", "padDown",
                                      "padUp",      "padAxis",     "padGone",       "releaseAll",  "touchFirst",
                                      "screenSize"};
// A new kind without a name stops the build here. The order is not checked: two swapped names
// would save one kind under the other's name.
static_assert(std::size(kKindNames) == static_cast<size_t>(InputEvent::Kind::Count));

// Searches the table that Save indexes. A name not in it gives Count, which checkEvent then
// reports as an unknown kind.
InputEvent::Kind kindNamed(const std::string& name) {
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) return static_cast<InputEvent::Kind>(i);
    return InputEvent::Kind::Count;
}

// What is wrong with an event read from a file, or empty: every code must name a real key,
// button, finger or axis before the input system is fed with it.
std::string checkEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    // Runs ahead of the switch, so it also covers the kinds whose cases look at the code alone or
    // at nothing.
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) return "a position that is not a number";
    // Codes count from 0 and the limit itself is out: within(8) takes 0 to 7.
    auto within = [&](int count) { return e.code >= 0 && e.code < count; };
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp: return within(static_cast<int>(KeyCode::Count)) ? "" : "no such key";
        case K::MouseDown:
        case K::MouseUp: return within(8) ? "" : "no such mouse button";
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp:
        case K::FingerCancel: return within(1 << 16) ? "" : "no such finger";
        case K::PadButtonDown:
        case K::PadButtonUp: return within(static_cast<int>(GamepadButton::Count)) ? "" : "no such controller button";
        case K::PadAxis: return within(static_cast<int>(GamepadAxis::Count)) ? "" : "no such controller axis";
        case K::TouchFirst: return within(2) ? "" : "a flag other than 0 or 1";
        // Here the code is a size and not an index, so 0 is refused and 16384 itself is allowed.
        case K::ScreenSize:
            return e.code > 0 && e.code <= 16384 && e.x > 0 && e.x <= 16384 ? "" : "a screen size out of range";
        case K::MouseMove:
        case K::PadGone:
        case K::ReleaseAll: return "";
        // kindNamed's answer for an unlisted name ends up here. Without a default case, a compiler
        // can warn when a new kind is not handled.
        case K::Count: break;
    }
    return "unknown kind of input";
}

// A level's version is its content: FNV-1a over the file's bytes.
std::string contentVersion(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so a byte such as 0xE9 mixes in as 233. A negative char would be sign-extended and
    // flip the upper bits of h too.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
}  // namespace

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    nlohmann::json j;
    j["kind"] = kKind;
    j["format"] = format;
    j["build"] = build;
    j["seed"] = seed;
    j["scene"] = scene;
    j["level"] = level;
    j["bot"] = bot;
    j["levels"] = levels;
    // Starts as an object so that an empty profile is saved as {} and not null. nlohmann::json
    // sorts object keys, so a loaded profile is in key order, whatever order it was saved from.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [k, v] : profile) prefs[k] = v;
    j["profile"] = prefs;
    j["script"] = script;
    j["frames"] = frames;
    j["screen"] = {screenWidth, screenHeight};
    // Frame lengths run-length coded: a windowed run's frames mostly last the same.
    nlohmann::json runs = nlohmann::json::array();
    // i stands at the start of a run and n counts the equal lengths from there on. Lengths 16667,
    // 16667, 33333 become [16667, 2] and [33333, 1].
    for (size_t i = 0; i < frameUs.size();) {
        size_t n = 1;
        while (i + n < frameUs.size() && frameUs[i + n] == frameUs[i]) ++n;
        runs.push_back({frameUs[i], n});
        i += n;
    }
    j["frameUs"] = runs;
    nlohmann::json in = nlohmann::json::array();
    // The kind is an index into the name table, so a recorded event must hold a kind below Count.
    // Load expects the five values in this order.
    for (const RecordedInput& r : inputs)
        in.push_back({r.frame, kKindNames[static_cast<size_t>(r.event.kind)], r.event.code, r.event.x, r.event.y});
    j["inputs"] = in;
    // Without bindings the key is left out altogether, and Load then leaves `bindings` unset.
    if (bindings) j["bindings"] = bindings->ToJson();
    // Written beside and renamed over, so a run cut short never leaves half a replay.
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(1) << "\n";
        // Text may still sit in the stream's buffer after <<, so a full disk might only show once
        // it is flushed.
        if (!out.flush()) {
            error = path + ": cannot write the replay";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = path + ": cannot write the replay";
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!Assets::ReadText(path, text, why)) {
        error = path + ": cannot read the replay" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    // With exceptions turned off, text that is not JSON comes back as a discarded value.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.value("kind", "") != kKind) {
        error = path + ": not a stunttracks replay";
        return false;
    }
    // at() throws for a missing key or element and get() for a wrong type. Both end in the catch
    // below, so the reads in this block need no checks of their own for that.
    try {
        format = j.at("format").get<int>();
        // Tested before the other fields are read, so a file of another format is reported as such
        // and not as broken.
        if (format != kFormat) {
            error = path + ": replay format " + std::to_string(format) + ", this game reads format " +
                    std::to_string(kFormat);
            return false;
        }
        build = j.at("build").get<std::string>();
        seed = j.at("seed").get<uint64_t>();
        scene = j.at("scene").get<int>();
        level = j.at("level").get<std::string>();
        bot = j.at("bot").get<bool>();
        levels = j.at("levels").get<std::map<std::string, std::string>>();
        // The lists are cleared before they are filled, as the object may already hold another
        // replay.
        profile.clear();
        for (const auto& [k, v] : j.at("profile").items()) profile.emplace_back(k, v.get<int>());
        script = j.at("script").get<std::string>();
        frames = j.at("frames").get<int64_t>();
        const auto& screen = j.at("screen");
        screenWidth = screen.at(0).get<int>();
        screenHeight = screen.at(1).get<int>();
        // 0 passes here, unlike in a ScreenSize event, because it is the default of an unset
        // screen size.
        if (screenWidth < 0 || screenWidth > 16384 || screenHeight < 0 || screenHeight > 16384) {
            error = path + ": broken replay: /screen: a screen size out of range";
            return false;
        }
        frameUs.clear();
        for (const auto& run : j.at("frameUs")) {
            const int64_t us = run.at(0).get<int64_t>();
            const int64_t n = run.at(1).get<int64_t>();
            // Tested before the run is expanded, so a huge count is refused without filling memory
            // for it. With 3 frames and [16667, 2] already read, one place is left: [33333, 1]
            // fits and [33333, 2] does not.
            if (us <= 0 || us > 10'000'000 || n <= 0 || n > frames - static_cast<int64_t>(frameUs.size())) {
                error = path + ": broken replay: /frameUs: a frame length out of range or more frames than the run has";
                return false;
            }
            frameUs.insert(frameUs.end(), static_cast<size_t>(n), us);
        }
        inputs.clear();
        int64_t lastFrame = 0;
        for (size_t i = 0; i < j.at("inputs").size(); ++i) {
            const auto& e = j.at("inputs").at(i);
            RecordedInput r;
            r.frame = e.at(0).get<int64_t>();
            r.event.kind = kindNamed(e.at(1).get<std::string>());
            r.event.code = e.at(2).get<int>();
            r.event.x = e.at(3).get<float>();
            r.event.y = e.at(4).get<float>();
            // Frames may repeat, since several inputs can fall in one frame, but may not go back.
            // lastFrame starts at 0, which also rules out negative frames. A frame equal to
            // `frames` is still accepted.
            const std::string problem = r.frame < lastFrame || r.frame > frames ? "frame out of order or past the end"
                                                                               : checkEvent(r.event);
            if (!problem.empty()) {
                error = path + ": broken replay: /inputs/" + std::to_string(i) + ": " + problem;
                return false;
            }
            lastFrame = r.frame;
            inputs.push_back(r);
        }
        // Keeps the bindings of an earlier load from staying on when this file has none.
        bindings.reset();
        if (j.contains("bindings")) {
            InputBindings b;
            std::string why;
            if (!InputBindings::Parse(j["bindings"], b, why)) {
                error = path + ": broken replay: /bindings" + why;
                return false;
            }
            bindings = std::move(b);
        }
    } catch (const nlohmann::json::exception& e) {
        error = path + ": broken replay: " + e.what();
        return false;
    }
    // Too many lengths were refused above, so this catches too few: [[16667, 2]] for 3 frames. An
    // empty list is valid and means that no lengths were recorded.
    if (!frameUs.empty() && static_cast<int64_t>(frameUs.size()) != frames) {
        error = path + ": broken replay: /frameUs: " + std::to_string(frameUs.size()) + " frame lengths for " +
                std::to_string(frames) + " frames";
        return false;
    }
    // A negative frame count gets this far only when the file has neither frame lengths nor
    // inputs, as the checks on those fail first.
    if (frames < 0 || scene < 0) {
        error = path + ": broken replay: negative frame count or scene";
        return false;
    }
    return true;
}

std::map<std::string, std::string> ReplayFile::LevelVersions(const std::string& levelFile) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    const fs::path dir = fs::path(Assets::Root()) / "levels";
    // The error code overload makes a missing levels folder an empty range instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string text;
        if (e.is_regular_file(ec) && Assets::ReadText(e.path().string(), text))
            out["levels/" + e.path().filename().string()] = contentVersion(text);
    }
    if (!levelFile.empty()) {
        std::string text;
        // An unreadable file still gets an entry, so Mismatch has something to compare under this
        // name.
        out["--level"] = Assets::ReadText(levelFile, text) ? contentVersion(text) : "missing";
    }
    return out;
}

// Gives only the first difference, with the build tested before the levels.
std::string ReplayFile::Mismatch(const std::string& currentBuild,
                                 const std::map<std::string, std::string>& current) const {
    if (build != currentBuild) return "recorded by build " + build + ", this is build " + currentBuild;
    // Goes through the recorded names only, so a level added since then is no mismatch. The map is
    // sorted and "--level" comes before "levels/...", so the level given on the command line is
    // reported first.
    for (const auto& [name, version] : levels) {
        const auto it = current.find(name);
        const std::string here = it == current.end() ? "missing" : it->second;
        if (here != version) {
            const std::string what = name == "--level" ? "the level " + level : "level " + name;
            return "recorded on another version of " + what + " (recorded " + version + ", here " + here + ")";
        }
    }
    return {};
}

}  // namespace st
