/*
 * Follows one finger and the mouse from frame to frame and drives the enabled actions from them.
 * Add and Remove keep two lists in step: a system's own actions in enable order, and a list shared
 * by all systems that tells which one holds an action. EndFrame packs the devices into one
 * ActionDeviceState for Evaluate, which samples the actions before it fires them. Handlers may
 * enable or disable actions meanwhile, so removal during a pass only blanks a slot.
 */
#include "platform/input/InputActionAssetSystem.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/SystemOrder.h"
#include "platform/core/Time.h"
#include "platform/input/InputActionDef.h"
#include "platform/input/InputSystem.h"

namespace st {

namespace {
// Before the input system, whose end of frame settles the touch list.
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::InputActions, [] { return std::make_unique<InputActionAssetSystem>(); });

// Which system each enabled action is in, so a world torn down first leaves no dangling entry.
std::vector<std::pair<InputActionDef*, InputActionAssetSystem*>>& Owners() {
    static std::vector<std::pair<InputActionDef*, InputActionAssetSystem*>> owners;
    return owners;
}
}  // namespace

InputActionAssetSystem::~InputActionAssetSystem() {
    // Without its entries here, an action disabled or destroyed later finds no owner in Remove and
    // does not reach into this system.
    std::erase_if(Owners(), [this](auto& p) { return p.second == this; });
}

InputActionAssetSystem* InputActionAssetSystem::Get() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<InputActionAssetSystem>() : nullptr;
}

void InputActionAssetSystem::Add(InputActionDef& action) {
    InputActionAssetSystem* sys = Get();
    if (!sys) return;
    // Removing first keeps an action in one system and once in its list; adding it again moves it
    // to the end of the order.
    Remove(action);
    sys->actions_.push_back(&action);
    Owners().emplace_back(&action, sys);
}

void InputActionAssetSystem::Remove(InputActionDef& action) {
    auto& owners = Owners();
    for (auto it = owners.begin(); it != owners.end(); ++it) {
        if (it->first != &action) continue;
        auto& list = it->second->actions_;
        auto pos = std::find(list.begin(), list.end(), &action);
        if (pos != list.end()) {
            // Erasing during a pass would shift later actions down a slot and make the running
            // loop skip one.
            if (it->second->evaluating_ > 0) *pos = nullptr;  // swept after the pass
            else list.erase(pos);
        }
        owners.erase(it);
        return;
    }
}

size_t InputActionAssetSystem::actionCount() const {
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(), [](auto* a) { return a != nullptr; }));
}

ActionDeviceState InputActionAssetSystem::ReadDevices() {
    ActionDeviceState s;
    InputSystem* in = InputSystem::Get();
    if (!in) return s;
    const TouchList& touches = in->touches();
    auto live = [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; };
    for (int i = 0; i < touches.count(); ++i) s.anyTouch = s.anyTouch || live(touches.Get(i));
    const Touch* primary = primaryFinger_ >= 0 ? touches.Find(primaryFinger_) : nullptr;
    if (primaryFinger_ >= 0 && !primary) {  // gone without an end we saw
        s.primaryLifted = true;
        primaryFinger_ = -1;
    }
    // A read that has just reported a lost finger picks no new one; another finger already down
    // takes over at the next read.
    if (primaryFinger_ < 0 && !s.primaryLifted)
        for (int i = 0; i < touches.count(); ++i)
            if (live(touches.Get(i))) {
                primary = &touches.Get(i);
                primaryFinger_ = primary->fingerId;
                break;
            }
    if (primary) {
        s.primaryPosition = primary->position;
        s.primaryDelta = primary->deltaPosition;
        s.primaryDown = live(*primary);
        s.primaryMoved = primary->phase == TouchPhase::Moved;
        if (!s.primaryDown) {
            s.primaryLifted = true;
            primaryFinger_ = -1;
        }
        lastPrimary_ = primary->position;
    } else {
        s.primaryPosition = lastPrimary_;  // the position stays where the finger left
    }
    for (int b = 0; b < 3; ++b) s.mouse[b] = in->mouseButton(b);
    s.mousePosition = in->mousePosition();
    // The first read has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    s.mouseDelta = haveMouse_ ? s.mousePosition - lastMouse_ : Vec2(0);
    s.mouseMoved = s.mouseDelta != Vec2(0);
    lastMouse_ = s.mousePosition;
    haveMouse_ = true;
    return s;
}

void InputActionAssetSystem::Evaluate(const ActionDeviceState& state, double now) {
    ++evaluating_;
    // Counting once leaves actions that a handler enables out of this pass; they wait for the next
    // evaluation.
    const size_t n = actions_.size();
    for (size_t i = 0; i < n; ++i)
        if (InputActionDef* a = actions_[i]) a->Sample(state, now);
    for (size_t i = 0; i < n && i < actions_.size(); ++i)
        if (InputActionDef* a = actions_[i]) a->Fire();
    // Only the outermost pass sweeps blanked slots, since a handler may call Evaluate while an
    // outer loop still holds an index.
    if (--evaluating_ == 0) std::erase(actions_, nullptr);
}

void InputActionAssetSystem::EndFrame(Runtime&) {
    if (actions_.empty()) {
        // Keep the primary touch followed so an action enabled mid-touch starts from the truth.
        ReadDevices();
        return;
    }
    Evaluate(ReadDevices(), static_cast<double>(Time::unscaledTimeMicros()) / 1e6);
}

}  // namespace st
