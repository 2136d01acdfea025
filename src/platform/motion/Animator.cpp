#include "platform/motion/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Animator) {
    t.field("clips", &Animator::clips);
    t.field("defaultClip", &Animator::defaultClip);
    t.field("transitions", &Animator::transitions);
    t.field("speed", &Animator::speed);
    t.property("currentClip", &Animator::currentClip, &Animator::setCurrentClip);
    t.property("clipTime", &Animator::clipTime, &Animator::setClipTime);
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("Play", &Animator::Play);
}

void FieldCodec<AnimatorTransition>::Read(AnimatorTransition& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) throw FieldError("expected a transition {trigger, clip, then}, got " + codec::Describe(v));
    AnimatorTransition tr;
    for (auto& [key, x] : v.items()) {
        if (key != "trigger" && key != "clip" && key != "then")
            throw FieldError("unknown key \"" + key + "\" (expected trigger, clip, then)");
        try {
            if (key == "then")
                FieldCodec<AnimatorExit>::Read(tr.then, x, ctx);
            else
                FieldCodec<std::string>::Read(key == "trigger" ? tr.trigger : tr.clip, x, ctx);
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    }
    if (tr.trigger.empty() || tr.clip.empty()) throw FieldError("a transition needs \"trigger\" and \"clip\"");
    m = std::move(tr);
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& m) {
    return {{"trigger", m.trigger}, {"clip", m.clip}, {"then", FieldCodec<AnimatorExit>::Write(m.then)}};
}

std::string Animator::Where() const { return "Animator on \"" + gameObject().path() + "\""; }

int Animator::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::DefaultIndex() const {
    if (clips.empty()) return -1;
    if (defaultClip.empty()) return 0;
    return FindClip(defaultClip);
}

std::string Animator::currentClip() const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? clips[current_].name : std::string();
}

void Animator::setCurrentClip(std::string) { Log::Warning("Animator.currentClip is read-only (use Play or SetTrigger); ignored"); }
void Animator::setClipTime(float) { Log::Warning("Animator.clipTime is read-only; ignored"); }

void Animator::Switch(int index, bool returnToDefault) {
    current_ = index;
    returnToDefault_ = returnToDefault;
    if (index < 0) return;
    player_.Begin(clips[index], gameObject());
    player_.Apply(clips[index], gameObject());
}

void Animator::Awake() {
    for (const auto& c : clips) ClipPlayer::ReportMissingTargets(c, gameObject(), "Animator");
    if (!defaultClip.empty() && FindClip(defaultClip) < 0)
        Log::Warning(Where() + ": default clip \"" + defaultClip + "\" is not one of its clips; it rests until triggered");
    for (const auto& tr : transitions)
        if (FindClip(tr.clip) < 0)
            Log::Warning(Where() + ": trigger \"" + tr.trigger + "\" names clip \"" + tr.clip +
                         "\", which it does not have");
    // A trigger may already have been set while the object was inactive; keep that clip.
    if (current_ < 0) Switch(DefaultIndex(), false);
}

void Animator::SetTrigger(const std::string& trigger) {
    for (const auto& tr : transitions) {
        if (tr.trigger != trigger) continue;
        const int index = FindClip(tr.clip);
        if (index < 0) {
            Log::Warning(Where() + ": trigger \"" + trigger + "\" names clip \"" + tr.clip + "\", which it does not have");
            return;
        }
        Switch(index, tr.then == AnimatorExit::Default);
        return;
    }
    Log::Warning(Where() + ": no transition for trigger \"" + trigger + "\"");
}

void Animator::Play(const std::string& clip) {
    const int index = FindClip(clip);
    if (index < 0) {
        Log::Warning(Where() + ": no clip \"" + clip + "\" to play");
        return;
    }
    Switch(index, false);
}

bool Animator::IsPlaying(std::string_view clip) const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size()) && clips[current_].name == clip &&
           !player_.finished();
}

void Animator::Update() {
    if (current_ < 0) return;
    if (current_ >= static_cast<int>(clips.size())) {
        // The clip list was replaced by a script: start over from the default.
        Switch(DefaultIndex(), false);
        if (current_ < 0) return;
    }
    float s = speed;
    if (s < 0) {
        if (!warnedSpeed_) Log::Warning(Where() + ": speed " + std::to_string(speed) + " is negative; frozen");
        warnedSpeed_ = true;
        s = 0;
    }
    const AnimationClip& clip = clips[current_];
    player_.Advance(clip, Time::deltaTime() * s);
    player_.Apply(clip, gameObject());
    if (player_.finished() && returnToDefault_) {
        const float rest = player_.overflow();
        const int def = DefaultIndex();
        Switch(def, false);
        if (def >= 0 && rest > 0) {
            player_.Advance(clips[def], rest);
            player_.Apply(clips[def], gameObject());
        }
    }
}

}  // namespace st
