/*
 * Turns clip JSON into an AnimationClip and back, and works out a track's value at a given time.
 * Reading goes top down: the clip codec hands its tracks to ReadTrack, which hands the keys to
 * ReadKey, and hands its events to ReadEvent. Bad input throws FieldError, and the callers put the
 * place in front as it passes, so the message reads like a path into the file. The readers also
 * enforce what sampling and playback rely on later: at least one key per track, and keys and
 * events in ascending time.
 */
#include "platform/motion/AnimationClip.h"
#include "platform/data/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace st {

// Finds the two keys around `time` by binary search, so the keys must be in ascending order. With
// keys at 0 (value 0) and 0.5 (value 20), time 0.125 gives f = 0.25 and a result of 5.
glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {0, 0, 0};
    // First key later than `time`; keys are few, but clips may be sampled every frame by many objects.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    // Holds the first value before the first key, and makes sure that next - 1 below exists.
    if (next == keys.begin()) return keys.front().value;
    // The search looks for a strictly later key, so a time exactly on the last key ends up here
    // too.
    if (next == keys.end()) return keys.back().value;
    // Of several keys with the same time this is the last one, so two keys at one time make a
    // sudden jump from the first value to the second.
    const AnimationKey& a = *(next - 1);
    // Flags must not be blended: ClipPlayer::Apply takes any non-zero x as active, so a blend from
    // 0 to 1 would switch the object on just after the first key.
    if (property == AnimatedProperty::Active) return a.value;
    const AnimationKey& b = *next;
    const float span = b.time - a.time;
    // With ordered keys a.time <= time < b.time, so f stays from 0 up to 1; the test guards the
    // division if the keys are not in order.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

namespace {

// Runs f and puts `where` in front of a FieldError it throws. Nested calls build the path from the
// inside out, as in "tracks[0]: keys[1]: t: must not be negative". Other exception types pass
// through unchanged.
template <class F>
void Within(const std::string& where, F&& f) {
    try {
        f();
    } catch (const FieldError& e) {
        throw FieldError(where + ": " + e.what());
    }
}

// `prop` has to be the track's final property, since it decides whether "v" is read as a flag or
// as three numbers.
AnimationKey ReadKey(const nlohmann::json& v, AnimatedProperty prop) {
    if (!v.is_object()) throw FieldError("expected a key {\"t\": seconds, \"v\": value}, got " + codec::Describe(v));
    AnimationKey k;
    bool hasT = false, hasV = false;
    for (auto& [key, x] : v.items()) {
        if (key == "t") {
            Within("t", [&] { k.time = codec::ReadFloat(x); });
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused as well.
            if (!(k.time >= 0)) throw FieldError("t: must not be negative, got " + codec::Describe(x));
            hasT = true;
        } else if (key == "v") {
            Within("v", [&] {
                if (prop == AnimatedProperty::Active)
                    k.value = glm::vec3(codec::ReadBool(x) ? 1.0f : 0.0f, 0, 0);
                else
                    k.value = codec::ReadVec<3>(x);
            });
            hasV = true;
        } else {
            throw FieldError("unknown key \"" + key + "\" (expected t, v)");
        }
    }
    // Without this check a forgotten field would silently keep its default: time 0, or a zero
    // vector.
    if (!hasT || !hasV) throw FieldError("a key needs both \"t\" and \"v\"");
    return k;
}

AnimationTrack ReadTrack(const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) throw FieldError("expected a track {path, property, keys}, got " + codec::Describe(v));
    AnimationTrack tr;
    // The property decides how "v" reads, so take it first.
    if (!v.contains("property")) throw FieldError("a track needs \"property\"");
    Within("property", [&] { FieldCodec<AnimatedProperty>::Read(tr.property, v["property"], ctx); });
    for (auto& [key, x] : v.items()) {
        // Already read above; without the skip it would fall through to the unknown-key error.
        if (key == "property") continue;
        if (key == "path") {
            Within("path", [&] { FieldCodec<std::string>::Read(tr.path, x, ctx); });
        } else if (key == "keys") {
            if (!x.is_array()) throw FieldError("keys: expected an array, got " + codec::Describe(x));
            tr.keys.reserve(x.size());
            for (size_t i = 0; i < x.size(); ++i) {
                Within("keys[" + std::to_string(i) + "]", [&] {
                    AnimationKey k = ReadKey(x[i], tr.property);
                    // Only a step backwards is refused. 0.5 after 0.5 is accepted and gives a
                    // jump, 0.25 after 0.5 throws.
                    if (!tr.keys.empty() && k.time < tr.keys.back().time)
                        throw FieldError("t: keys must be in time order (" + std::to_string(k.time) + " after " +
                                         std::to_string(tr.keys.back().time) + ")");
                    tr.keys.push_back(k);
                });
            }
        } else {
            throw FieldError("unknown key \"" + key + "\" (expected path, property, keys)");
        }
    }
    // Catches a missing "keys" as well as an empty array. The length calculation in the clip codec
    // calls keys.back() without a check and depends on this.
    if (tr.keys.empty()) throw FieldError("a track needs at least one key");
    return tr;
}

// Reads into its final place: the call's target is resolved later through a pointer to it.
void ReadEvent(AnimationEvent& e, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("t"))
        throw FieldError("expected an event {\"t\": seconds, \"target\", \"component\", \"method\", \"arg\"}, got " +
                         codec::Describe(v));
    Within("t", [&] { e.time = codec::ReadFloat(v["t"]); });
    if (!(e.time >= 0) || !std::isfinite(e.time))
        throw FieldError("t: must be a finite number of seconds, at least 0, got " + codec::Describe(v["t"]));
    // The binding codec gets a copy without "t", so it sees only the fields of the call itself.
    nlohmann::json call = v;
    call.erase("t");
    FieldCodec<MethodBinding>::Read(e.call, call, ctx);
}

}  // namespace

// Everything is read into a local clip that replaces `m` only at the end, so a read that throws
// leaves `m` as it was.
void FieldCodec<AnimationClip>::Read(AnimationClip& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object())
        throw FieldError("expected a clip {name, length, loop, tracks, events}, got " + codec::Describe(v));
    AnimationClip c;
    // The name goes first so that every later message can say which clip it is about.
    if (v.contains("name")) Within("name", [&] { FieldCodec<std::string>::Read(c.name, v["name"], ctx); });
    const std::string which = "clip \"" + c.name + "\": ";
    bool lengthGiven = false;
    try {
        for (auto& [key, x] : v.items()) {
            if (key == "name") {
                continue;
            } else if (key == "length") {
                Within("length", [&] { c.length = codec::ReadFloat(x); });
                if (!(c.length >= 0) || !std::isfinite(c.length))
                    throw FieldError("length: must be a finite number of seconds, at least 0, got " +
                                     codec::Describe(x));
                // An explicit 0 counts as not given, so the length is then worked out below just
                // as if the key were absent.
                lengthGiven = c.length > 0;
            } else if (key == "loop") {
                Within("loop", [&] { c.loop = codec::ReadBool(x); });
            } else if (key == "tracks") {
                if (!x.is_array()) throw FieldError("tracks: expected an array, got " + codec::Describe(x));
                c.tracks.reserve(x.size());
                for (size_t i = 0; i < x.size(); ++i)
                    Within("tracks[" + std::to_string(i) + "]", [&] { c.tracks.push_back(ReadTrack(x[i], ctx)); });
            } else if (key == "events") {
                if (!x.is_array()) throw FieldError("events: expected an array, got " + codec::Describe(x));
                c.events.resize(x.size());  // sized once: the calls' targets are fixed up in place
                for (size_t i = 0; i < x.size(); ++i)
                    Within("events[" + std::to_string(i) + "]", [&] {
                        ReadEvent(c.events[i], x[i], ctx);
                        if (i > 0 && c.events[i].time < c.events[i - 1].time)
                            throw FieldError("t: events must be in time order (" + std::to_string(c.events[i].time) +
                                             " after " + std::to_string(c.events[i - 1].time) + ")");
                    });
            } else {
                throw FieldError("unknown key \"" + key + "\" (expected name, length, loop, tracks, events)");
            }
        }
    } catch (const FieldError& e) {
        throw FieldError(which + e.what());
    }
    // This has to wait until the whole object is read, because the keys may come in any order.
    // Tracks ending at 0.3 and 0.6 with an event at 0.5 give a length of 0.6; with no tracks or
    // events it stays 0.
    if (!lengthGiven) {
        c.length = 0;
        for (const auto& tr : c.tracks) c.length = std::max(c.length, tr.keys.back().time);
        for (const auto& e : c.events) c.length = std::max(c.length, e.time);
    }
    // Moving the clip hands over the vectors' storage instead of copying the elements, so the
    // events keep the addresses they were read into.
    m = std::move(c);
}

// Writes the length in use, so a clip whose length was worked out on reading comes back with that
// number spelled out.
nlohmann::json FieldCodec<AnimationClip>::Write(const AnimationClip& m) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const auto& tr : m.tracks) {
        nlohmann::json keys = nlohmann::json::array();
        for (const auto& k : tr.keys) {
            // Mirrors ReadKey: "active" keys go out as true or false, the other properties as
            // three numbers, so the result can be read again.
            nlohmann::json v = tr.property == AnimatedProperty::Active ? nlohmann::json(k.value.x != 0)
                                                                       : codec::WriteVec<3>(k.value);
            keys.push_back({{"t", k.time}, {"v", std::move(v)}});
        }
        tracks.push_back(
            {{"path", tr.path}, {"property", FieldCodec<AnimatedProperty>::Write(tr.property)}, {"keys", std::move(keys)}});
    }
    nlohmann::json out = {{"name", m.name}, {"length", m.length}, {"loop", m.loop}, {"tracks", std::move(tracks)}};
    if (!m.events.empty()) {
        nlohmann::json events = nlohmann::json::array();
        for (const auto& e : m.events) {
            nlohmann::json ev = FieldCodec<MethodBinding>::Write(e.call);
            // Puts back the "t" that ReadEvent takes off before it reads the binding.
            ev["t"] = e.time;
            events.push_back(std::move(ev));
        }
        out["events"] = std::move(events);
    }
    return out;
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(AnimationClip)
}  // namespace st
