/*
 * Runs a small state machine over a list of clips and plays the current one through a ClipPlayer.
 * SetTrigger only raises a flag; the next Update lets TakeTrigger pick a transition, then advances
 * the clip, poses the objects and fires events, and finally goes back to the default clip if the
 * finished one asks for that. Clip changes go through Switch, which keeps current_, the return
 * flag and the player in step. The clip and transition lists are public and may be replaced at run
 * time, so indices and flag counts are checked against the lists' present sizes.
 */
#include "platform/motion/Animator.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Animator) {
    t.Field("clips", &Animator::clips);
    t.Field("defaultClip", &Animator::defaultClip);
    t.Field("transitions", &Animator::transitions);
    t.Field("speed", &Animator::speed);
    // These three are registered with setters that only log a warning, so they can be shown but
    // not changed from outside.
    t.Property("currentClip", &Animator::currentClip, &Animator::SetCurrentClip);
    t.Property("clipTime", &Animator::clipTime, &Animator::SetClipTime);
    t.Property("pendingTriggers", &Animator::pendingTriggers, &Animator::SetPendingTriggers);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("Play", &Animator::Play);
}

// Reads into a local transition first, so `m` is unchanged if anything throws. Errors from a field
// get its key in front.
void FieldCodec<AnimatorTransition>::Read(AnimatorTransition& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) throw FieldError("expected a transition {trigger, clip, then}, got " + codec::Describe(v));
    AnimatorTransition tr;
    for (auto& [key, x] : v.items()) {
        if (key != "trigger" && key != "from" && key != "clip" && key != "then")
            throw FieldError("unknown key \"" + key + "\" (expected trigger, from, clip, then)");
        try {
            if (key == "then")
                FieldCodec<AnimatorExit>::Read(tr.then, x, ctx);
            else
                FieldCodec<std::string>::Read(key == "trigger" ? tr.trigger : key == "from" ? tr.from : tr.clip, x, ctx);
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    }
    // "from" and "then" may be left out: an empty "from" accepts any clip, and "then" falls back
    // to the default exit.
    if (tr.trigger.empty() || tr.clip.empty()) throw FieldError("a transition needs \"trigger\" and \"clip\"");
    m = std::move(tr);
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& m) {
    nlohmann::json out = {{"trigger", m.trigger}, {"clip", m.clip}, {"then", FieldCodec<AnimatorExit>::Write(m.then)}};
    if (!m.from.empty()) out["from"] = m.from;
    return out;
}

std::string Animator::Where() const { return "Animator on \"" + gameObject().path() + "\""; }

// Returns the first match, so of two clips with the same name the later one cannot be reached by
// name; -1 means there is none.
int Animator::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// -1 means there is nothing to rest in: either there are no clips, or defaultClip names one that
// is not in the list. A wrong name does not fall back to the first clip.
int Animator::DefaultIndex() const {
    if (clips.empty()) return -1;
    if (defaultClip.empty()) return 0;
    return FindClip(defaultClip);
}

std::string Animator::currentClip() const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? clips[current_].name : std::string();
}

void Animator::SetCurrentClip(std::string) { Log::Warning("Animator.currentClip is read-only (use Play or SetTrigger); ignored"); }
void Animator::SetClipTime(float) { Log::Warning("Animator.clipTime is read-only; ignored"); }
void Animator::SetPendingTriggers(std::vector<std::string>) {
    Log::Warning("Animator.pendingTriggers is read-only (use SetTrigger or ResetTrigger); ignored");
}

// Flags sit only in the slot of the first transition with a given trigger, so a name shared by
// several transitions is listed once. The double bound covers a transition list that changed size
// since the flags were laid out.
std::vector<std::string> Animator::pendingTriggers() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < set_.size() && i < transitions.size(); ++i)
        if (set_[i]) out.push_back(transitions[i].trigger);
    return out;
}

int Animator::TriggerSlot(std::string_view trigger) const {
    for (size_t i = 0; i < transitions.size(); ++i)
        if (transitions[i].trigger == trigger) return static_cast<int>(i);
    return -1;
}

// Begins the clip and applies it at time 0 at once, so the first pose shows without waiting for an
// Update. Events are not fired here; those at 0 come with the next Step. A negative index leaves
// the Animator resting, with the objects in the pose they had.
void Animator::Switch(int index, bool returnToDefault) {
    current_ = index;
    returnToDefault_ = returnToDefault;
    if (index < 0) return;
    player_.Begin(clips[index], gameObject());
    player_.Apply(clips[index], gameObject());
}

// Names that lead nowhere are only logged, and the rest of the setup still works. The default clip
// starts only if no clip is current yet, so one chosen by an earlier Play is kept.
void Animator::Awake() {
    for (const auto& c : clips) ClipPlayer::ReportMissingTargets(c, gameObject(), "Animator");
    if (!defaultClip.empty() && FindClip(defaultClip) < 0)
        Log::Warning(Where() + ": default clip \"" + defaultClip + "\" is not one of its clips; it rests until triggered");
    for (const auto& tr : transitions) {
        if (FindClip(tr.clip) < 0)
            Log::Warning(Where() + ": trigger \"" + tr.trigger + "\" names clip \"" + tr.clip +
                         "\", which it does not have");
        if (!tr.from.empty() && FindClip(tr.from) < 0)
            Log::Warning(Where() + ": trigger \"" + tr.trigger + "\" starts from clip \"" + tr.from +
                         "\", which it does not have");
    }
    // A trigger may already have been set while the object was inactive; keep that clip.
    if (current_ < 0) Switch(DefaultIndex(), false);
}

void Animator::SetTrigger(const std::string& trigger) {
    const int slot = TriggerSlot(trigger);
    if (slot < 0) {
        Log::Warning(Where() + ": no transition for trigger \"" + trigger + "\"");
        return;
    }
    // When the number of transitions has changed, the old slots no longer match, so all flags are
    // dropped before this one is set.
    if (set_.size() != transitions.size()) set_.assign(transitions.size(), 0);
    // A flag, not a count: setting the same trigger twice before an update still starts one
    // transition.
    set_[static_cast<size_t>(slot)] = 1;
    anySet_ = true;
}

// Leaves anySet_ alone; at worst the next Update makes one pass that finds nothing, and
// TakeTrigger then corrects it. An unknown trigger is ignored without a warning.
void Animator::ResetTrigger(const std::string& trigger) {
    const int slot = TriggerSlot(trigger);
    if (slot >= 0 && static_cast<size_t>(slot) < set_.size()) set_[static_cast<size_t>(slot)] = 0;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int slot = TriggerSlot(trigger);
    return slot >= 0 && static_cast<size_t>(slot) < set_.size() && set_[static_cast<size_t>(slot)];
}

// Takes at most one transition per call, in list order, so other set triggers wait for a later
// update.
bool Animator::TakeTrigger() {
    if (set_.size() != transitions.size()) {
        // The transitions were replaced by a script: their triggers start clear.
        set_.assign(transitions.size(), 0);
        anySet_ = false;
        return false;
    }
    const std::string* current = current_ >= 0 && current_ < static_cast<int>(clips.size()) ? &clips[current_].name
                                                                                          : nullptr;
    bool stillSet = false;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& tr = transitions[i];
        // Transitions sharing a trigger share one flag. With A from Idle in slot 0 and A from Jump
        // in slot 2, setting A while Jump plays marks slot 0; the first entry is passed over, the
        // second finds the same flag and takes it. The slot can't be -1, as this transition itself
        // matches.
        const int slot = TriggerSlot(tr.trigger);
        if (!set_[static_cast<size_t>(slot)]) continue;
        // With no current clip, a transition that names a "from" can't match. The flag stays up
        // and stillSet makes the next Update look again.
        if (!tr.from.empty() && (!current || *current != tr.from)) {
            stillSet = true;
            continue;
        }
        // Spent before the clip is looked up, so a trigger naming a missing clip warns once
        // instead of on every update.
        set_[static_cast<size_t>(slot)] = 0;
        const int index = FindClip(tr.clip);
        if (index < 0) {
            Log::Warning(Where() + ": trigger \"" + tr.trigger + "\" names clip \"" + tr.clip +
                         "\", which it does not have");
            continue;
        }
        Switch(index, tr.then == AnimatorExit::Default);
        anySet_ = std::find(set_.begin(), set_.end(), 1) != set_.end();
        return true;
    }
    anySet_ = stillSet;
    return false;
}

// Restarts the clip even if it is already the current one. Triggers that are waiting stay set and
// may switch away at the next Update.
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

// Needs a valid current_. Events fire last, so the calls see the objects already in the new pose,
// and because a call may switch clips, `clip` is not used after them.
void Animator::Step(float dt) {
    const AnimationClip& clip = clips[current_];
    player_.Advance(clip, dt);
    player_.Apply(clip, gameObject());
    player_.FireEvents(clip, gameObject());
}

void Animator::Update() {
    // Done before the time moves on, so a newly triggered clip already gets this frame's time.
    if (anySet_) TakeTrigger();
    if (current_ < 0) return;
    if (current_ >= static_cast<int>(clips.size())) {
        // The clip list was replaced by a script: start over from the default.
        Switch(DefaultIndex(), false);
        if (current_ < 0) return;
    }
    float s = speed;
    if (s < 0) {
        if (!warnedSpeed_) Log::Warning(Where() + ": speed " + std::to_string(speed) + " is negative; frozen");
        // Logged once per Animator, not on every frame the speed stays negative.
        warnedSpeed_ = true;
        s = 0;
    }
    const int playing = current_;
    Step(Time::deltaTime() * s);
    // An event call may have switched clips; only the clip that ran through returns.
    if (current_ != playing || current_ < 0 || current_ >= static_cast<int>(clips.size())) return;
    // A call that restarted this same clip passes the index test above, but Begin has cleared
    // finished(), so the restart is not cut short here.
    if (player_.finished() && returnToDefault_) {
        // Read before Switch, because Begin resets it to 0. If a 0.6 s clip stands at 0.55 and
        // moves on by 0.1, the default clip starts 0.05 in and no time is lost.
        const float rest = player_.overflow();
        const int def = DefaultIndex();
        Switch(def, false);
        if (def >= 0) Step(rest);
    }
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(AnimatorTransition)
}  // namespace st
