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
// The Animator plays its default clip from the start ("defaultClip"; empty: the first clip).
// SetTrigger(name) plays the clip its transition names, from the start; when that clip ends
// (looping clips never do) it either returns to the default clip ("then": "default") or holds its
// last frame ("then": "hold"). Play(name) switches to a clip directly and holds it at its end.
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
//    "transitions": [{"trigger": "In", "clip": "Jump", "then": "default"}]}
//
// The state dump shows "currentClip" and "clipTime" (read-only).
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
    std::string clip;
    AnimatorExit then = AnimatorExit::Default;
};

template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(AnimatorTransition& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const AnimatorTransition& m);
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // empty: the first clip
    std::vector<AnimatorTransition> transitions;
    float speed = 1;          // negative counts as 0

    void SetTrigger(const std::string& trigger);
    void Play(const std::string& clip);
    // The named clip is the current one and has not reached its end (looping clips never do).
    bool IsPlaying(std::string_view clip) const;

    // Dump view; empty when no clip plays.
    std::string currentClip() const;
    float clipTime() const { return current_ >= 0 ? player_.time() : 0.0f; }

    void Awake() override;
    void Update() override;

    // Read-only in files and scripts; setting them only logs.
    void setCurrentClip(std::string);
    void setClipTime(float);

private:
    int FindClip(std::string_view name) const;
    int DefaultIndex() const;
    void Switch(int index, bool returnToDefault);
    std::string Where() const;

    ClipPlayer player_;
    int current_ = -1;
    bool returnToDefault_ = false;
    bool warnedSpeed_ = false;
};

}  // namespace st
