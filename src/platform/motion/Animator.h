#pragma once
// Keyframe animation of an object and its children, driven by clips written in the scene file.
//
// A clip: {"name", "length" (seconds; 0 or left out: up to its last key), "loop" (default false),
// "tracks"}. A track drives one property of the animated object ("path": "" or left out) or of a
// child ("path": "Arm/Hand", as Transform::Find reads it). "property" is one of localPosition,
// localEulerAngles, localScale (values [x, y, z], interpolated linearly between keys, the end keys
// held outside them) or active (values true/false, switched at each key's time). Keys are
// {"t": seconds, "v": value} in time order.
//
// A clip may also make calls at set times: "events": [{"t": seconds, "target", "component",
// "method", "arg"}] (a button's binding plus "t"), in time order; a looping clip makes them on
// every loop.
//
// The Animator plays its default clip from the start ("defaultClip"; empty: the first clip).
// SetTrigger(name) sets a trigger; it stays set until a transition takes it: at the Animator's
// next update, the first transition with that trigger whose "from" clip is the current one (no
// "from": any clip) plays its clip from the start, and the trigger is spent. A trigger no
// transition can take yet waits (ResetTrigger clears it); a trigger set while the object is
// inactive is taken once it is active again. When a triggered clip ends (looping clips never
// do) the Animator returns to the default clip ("then": "default") or holds its last frame
// ("then": "hold"). Play(name) switches to a clip directly and holds it at its end.
// Time is the game's scaled time times `speed`: a time scale of 0 freezes it, 10 plays ten times
// faster. A disabled Animator, or one on an inactive object, is frozen where it was.
//
//   {"type": "Animator", "defaultClip": "Idle", "speed": 1,
//    "clips": [
//      {"name": "Idle", "length": 1, "loop": true, "tracks": [
//        {"path": "Body", "property": "localEulerAngles",
//         "keys": [{"t": 0, "v": [0, -20, 0]}, {"t": 0.5, "v": [0, 20, 0]}, {"t": 1, "v": [0, -20, 0]}]},
//        {"path": "Body/ArmL", "property": "localEulerAngles",
//         "keys": [{"t": 0, "v": [0, 0, 150]}, {"t": 0.25, "v": [0, 0, 30]}, {"t": 0.5, "v": [0, 0, 150]}]}]},
//      {"name": "Jump", "length": 0.6, "tracks": [
//        {"property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.3, "v": [0, 1, 0]},
//                                               {"t": 0.6, "v": [0, 0, 0]}]},
//        {"path": "Hat", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.6, "v": true}]}]}],
//    "transitions": [{"trigger": "In", "from": "Idle", "clip": "Jump", "then": "default"}]}
//
// The state dump shows "currentClip", "clipTime" and "pendingTriggers" (read-only).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/ClipPlayer.h"

namespace st {

// What a triggered clip does once it has played through.
enum class AnimatorExit { Default, Hold };

template <>
struct EnumNames<AnimatorExit> {
    static constexpr std::pair<const char*, AnimatorExit> values[] = {{"default", AnimatorExit::Default},
                                                                       {"hold", AnimatorExit::Hold}};
};

struct AnimatorTransition {
    std::string trigger;
    std::string from;  // empty: from any clip
    std::string clip;
    AnimatorExit then = AnimatorExit::Default;
};

template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(AnimatorTransition& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const AnimatorTransition& m);
};
ST_FIELD_OPS(AnimatorTransition);

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // empty: the first clip
    std::vector<AnimatorTransition> transitions;
    float speed = 1;          // negative counts as 0

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    void Play(const std::string& clip);
    // The named clip is the current one and has not reached its end (looping clips never do).
    bool IsPlaying(std::string_view clip) const;

    // Dump view; empty when no clip plays.
    std::string currentClip() const;
    float clipTime() const { return current_ >= 0 ? player_.time() : 0.0f; }
    std::vector<std::string> pendingTriggers() const;

    void Awake() override;
    void Update() override;

    // Read-only in files and scripts; setting them only logs.
    void SetCurrentClip(std::string);
    void SetClipTime(float);
    void SetPendingTriggers(std::vector<std::string>);

private:
    int FindClip(std::string_view name) const;
    int DefaultIndex() const;
    void Switch(int index, bool returnToDefault);
    // The first transition with this trigger: its slot in set_ holds the trigger's flag.
    int TriggerSlot(std::string_view trigger) const;
    // Takes the first set trigger a transition accepts from the current clip; true if it did.
    bool TakeTrigger();
    void Step(float dt);
    std::string Where() const;

    ClipPlayer player_;
    int current_ = -1;
    bool returnToDefault_ = false;
    bool warnedSpeed_ = false;
    std::vector<char> set_;  // per transition slot (see TriggerSlot); sized with `transitions`
    bool anySet_ = false;
};

}  // namespace st
