/*
 * Turns device state into started, performed and canceled events for one action. Enable parses the
 * matching bindings of the map and picks one interaction mode. Each Sample then reduces the bound
 * controls to one value, compares it with the one before and queues the phase changes, which Fire
 * raises. Bindings, processors and interactions are parsed only in Enable, so edits to them take
 * effect after a disable and enable.
 */
#include "platform/input/InputActionDef.h"

#include <cmath>

#include "platform/input/InputActionAssetSystem.h"
#include "platform/input/InputActionMapDef.h"

namespace st {

namespace {
constexpr float kDefaultPressPoint = 0.5f;
constexpr float kDefaultHoldTime = 0.4f;

// The order of the list matters: (3, 4) through NormalizeVector2 and then Scale with factor 2
// gives (0.6, 0.8) and then (1.2, 1.6), while the reverse order ends at (0.6, 0.8). A zero vector
// stays zero, which avoids dividing by its length.
Vec2 ApplyProcessors(Vec2 v, const std::vector<ActionModifier>& list) {
    for (const ActionModifier& p : list) {
        if (p.name == "NormalizeVector2") {
            const float len = glm::length(v);
            v = len > 0 ? v / len : Vec2(0);
        } else if (p.name == "ScaleVector2") {
            v *= Vec2(p.Param("x", 1), p.Param("y", 1));
        } else if (p.name == "Scale") {
            v *= p.Param("factor", 1);
        } else if (p.name == "InvertVector2") {
            if (p.Param("invertX", 1) != 0) v.x = -v.x;
            if (p.Param("invertY", 1) != 0) v.y = -v.y;
        } else if (p.name == "Invert") {
            v = -v;
        }
        // Processors this engine does not know pass the value on unchanged.
    }
    return v;
}
}  // namespace

InputActionDef::~InputActionDef() {
    if (enabled_) InputActionAssetSystem::Remove(*this);
}

void InputActionDef::Resolve() {
    bound_.clear();
    std::string err;
    if (auto p = ParseActionModifiers(processors, err)) ownProcessors_ = std::move(*p);
    std::vector<ActionModifier> ownInteractions;
    if (auto p = ParseActionModifiers(interactions, err)) ownInteractions = std::move(*p);
    if (map_)
        for (const InputBindingDef& b : map_->bindings) {
            if (b.isComposite || b.isPartOfComposite) continue;  // composites give no value here
            // The match is exact, unlike the case-insensitive names of the map's FindAction. The
            // empty check keeps a binding that names no action from matching an action without an
            // id.
            if (b.action != name && (id.empty() || b.action != id)) continue;
            Bound x;
            x.control = ResolveControlPath(b.path);
            if (auto p = ParseActionModifiers(b.processors, err)) x.processors = std::move(*p);
            if (auto p = ParseActionModifiers(b.interactions, err)) x.interactions = std::move(*p);
            // The binding's interactions come first, then the action's.
            x.interactions.insert(x.interactions.end(), ownInteractions.begin(), ownInteractions.end());
            bound_.push_back(std::move(x));
        }
    // The first interaction that this engine knows drives the phases.
    mode_ = Mode::Default;
    pressPoint_ = kDefaultPressPoint;
    for (const Bound& b : bound_)
        for (const ActionModifier& m : b.interactions) {
            // The mode and press point found here hold for the whole action, not just for the
            // binding they came from. An action without bindings stays in Default even if its own
            // interactions name Hold or Press.
            if (mode_ != Mode::Default) break;
            if (m.name == "Hold") {
                mode_ = Mode::Hold;
                holdDuration_ = m.Param("duration", kDefaultHoldTime);
                pressPoint_ = m.Param("pressPoint", kDefaultPressPoint);
            } else if (m.name == "Press") {
                mode_ = Mode::Press;
                pressBehavior_ = static_cast<int>(m.Param("behavior", 0));
                pressPoint_ = m.Param("pressPoint", kDefaultPressPoint);
            }
        }
}

void InputActionDef::Enable() {
    if (enabled_) return;
    Resolve();
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    value_ = Vec2(0);
    actuation_ = 0;
    pressed_ = released_ = holdDone_ = false;
    pendingCount_ = 0;
    checkInitial_ = initialStateCheck;
    InputActionAssetSystem::Add(*this);
}

void InputActionDef::Disable(bool raiseCanceled) {
    if (!enabled_) return;
    InputActionAssetSystem::Remove(*this);
    // Cleared before the event, so a canceled handler already sees the action as disabled, and a
    // second Disable from inside it returns at once.
    enabled_ = false;
    pendingCount_ = 0;
    if (raiseCanceled && (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed)) {
        phase_ = InputActionPhase::Canceled;
        ActionCallbackContext ctx{this, InputActionPhase::Canceled, 0, value_};
        canceled.Invoke(ctx);
    }
    phase_ = InputActionPhase::Waiting;
}

void InputActionDef::Queue(InputActionPhase p, double now) {
    // One Sample queues at most two events and Fire empties the queue, so a normal pass fits in
    // four slots; beyond that the event is dropped but phase_ still changes. phase_ runs ahead of
    // the events: on a button press, phase() already says Performed while the started handler
    // runs.
    if (pendingCount_ < 4) pending_[pendingCount_++] = {p, now, value_};
    phase_ = p;
    if (p == InputActionPhase::Performed) triggeredThisFrame_ = true;
}

void InputActionDef::Sample(const ActionDeviceState& s, double now) {
    triggeredThisFrame_ = false;
    if (!enabled_) return;
    // The bound control that is moved the most speaks for the action.
    Vec2 best(0);
    // Starting below zero lets even an unmoved control be taken; on a tie the earlier binding
    // wins.
    float bestAct = -1;
    bool lifted = false, updated = false;
    for (const Bound& b : bound_) {
        const Vec2 v = ApplyProcessors(ReadControl(b.control, s), b.processors);
        const float a = glm::length(v);
        if (a > bestAct) {
            bestAct = a;
            best = v;
        }
        lifted = lifted || ControlReleased(b.control, s);
        updated = updated || ControlUpdated(b.control, s);
    }
    const Vec2 old = value_;
    value_ = ApplyProcessors(bestAct < 0 ? Vec2(0) : best, ownProcessors_);
    const float oldAct = actuation_;
    actuation_ = glm::length(value_);
    const bool wasPressed = pressed_;
    // The press point is compared after all processors: a control of length 1 under Scale with
    // factor 0.4 has actuation 0.4 and misses the default 0.5.
    pressed_ = actuation_ >= pressPoint_;
    const bool pressEdge = pressed_ && !wasPressed;
    const bool releaseEdge = !pressed_ && wasPressed;
    if (pressEdge) pressTime_ = now;
    const bool initial = checkInitial_;
    checkInitial_ = false;

    if (mode_ == Mode::Hold) {
        if (pressEdge) {
            holdDone_ = false;
            Queue(InputActionPhase::Started, now);
        }
        // holdDone_ limits this to one Performed per press. With a duration of 0.5 and a press at
        // 10.0, the first Sample at 10.5 or later performs; a release at 10.2 gives only Started
        // and Canceled.
        if (pressed_ && !holdDone_ && now - pressTime_ >= holdDuration_) {
            holdDone_ = true;
            Queue(InputActionPhase::Performed, now);
        }
        if (releaseEdge) Queue(InputActionPhase::Canceled, now);
        return;
    }
    if (mode_ == Mode::Press) {
        // Behavior 0 performs on the press and cancels on the release, 1 performs on the release
        // only, and other values perform on both edges.
        if (pressEdge) {
            Queue(InputActionPhase::Started, now);
            if (pressBehavior_ != 1) Queue(InputActionPhase::Performed, now);
        }
        if (releaseEdge) {
            // Going back to Waiting keeps a later Disable from raising canceled for a press that
            // is already over.
            if (pressBehavior_ == 0) Queue(InputActionPhase::Canceled, now);
            else Queue(InputActionPhase::Performed, now), phase_ = InputActionPhase::Waiting;
        }
        return;
    }
    switch (type) {
        case InputActionType::Button:
            if (pressEdge) {
                Queue(InputActionPhase::Started, now);
                Queue(InputActionPhase::Performed, now);
            }
            if (releaseEdge) Queue(InputActionPhase::Canceled, now);
            break;
        case InputActionType::Value:
            // The values (0, 0), (0.3, 0), (0.5, 0), (0, 0) in turn give Started and Performed,
            // then Performed, then Canceled; an unchanged value raises nothing. The press point
            // plays no part here.
            if (actuation_ > 0 && (oldAct == 0 || initial) && phase_ != InputActionPhase::Performed) {
                Queue(InputActionPhase::Started, now);
                Queue(InputActionPhase::Performed, now);
            } else if (actuation_ > 0 && value_ != old) {
                Queue(InputActionPhase::Performed, now);
            } else if (actuation_ == 0 && oldAct > 0) {
                Queue(InputActionPhase::Canceled, now);
                phase_ = InputActionPhase::Waiting;
            }
            break;
        case InputActionType::PassThrough:
            // Every change is performed; the touch behind it lifting cancels it.
            if (lifted) {
                // A lift wins over a change in the same sample, so the last value arrives with
                // Canceled and not with Performed.
                if (phase_ == InputActionPhase::Performed || old != Vec2(0)) Queue(InputActionPhase::Canceled, now);
                phase_ = InputActionPhase::Waiting;
            } else if (value_ != old || updated || (initial && actuation_ > 0)) {
                Queue(InputActionPhase::Performed, now);
            }
            break;
    }
}

void InputActionDef::Fire() {
    const int n = pendingCount_;
    // Cleared before any handler runs, so an evaluation started from a handler does not begin with
    // these events still queued. The loop reads enabled_ after each handler: disabling the action
    // drops the rest, and the action must stay alive until its handlers return.
    pendingCount_ = 0;
    for (int i = 0; i < n && enabled_; ++i) {
        const Pending p = pending_[i];
        ActionCallbackContext ctx{this, p.phase, p.time, p.value};
        switch (p.phase) {
            case InputActionPhase::Started: started.Invoke(ctx); break;
            case InputActionPhase::Performed: performed.Invoke(ctx); break;
            case InputActionPhase::Canceled: canceled.Invoke(ctx); break;
            default: break;
        }
    }
}

}  // namespace st
