#pragma once
#include <nlohmann/json_fwd.hpp>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/data/FieldOps.h"
#include "platform/data/MethodBinding.h"

namespace st {

// What one track of a clip drives on its target object.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Active };

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::pair<const char*, AnimatedProperty> values[] = {
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
        {"localScale", AnimatedProperty::LocalScale},
        {"active", AnimatedProperty::Active}};
};

// One key: a time in seconds from the clip's start and a value. "active" keys keep their flag
// in value.x (1 or 0).
struct AnimationKey {
    float time = 0;
    glm::vec3 value{0, 0, 0};
};

struct AnimationTrack {
    std::string path;  // child path from the animated object ("Arm/Hand"); empty: the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // ascending times

    // Vector properties interpolate linearly between keys and hold the end keys outside them;
    // "active" steps (the last key at or before the time wins).
    glm::vec3 Sample(float time) const;
};

// A call the clip makes when its time reaches `time` (written like a button's binding, plus
// "t"). Lets a clip drive the steps of a cutscene or a countdown.
struct AnimationEvent {
    float time = 0;
    MethodBinding call;
};

// A keyframe clip shared by Animator and Animation. See Animator.h for the file format.
struct AnimationClip {
    std::string name;
    float length = 0;   // seconds; 0 in a file means "up to the last key or event"
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // ascending times
};

template <>
struct FieldCodec<AnimationClip> {
    static void Read(AnimationClip& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const AnimationClip& m);
};
ST_FIELD_OPS(AnimationClip);

}  // namespace st
