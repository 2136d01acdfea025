/*
 * Runs a button's handlers for clicks, presses and releases. Handlers are either bindings held in
 * the registered fields or listeners added from code. PointerDown and PointerUp count pointers, so
 * press listeners hear the first down and the last up, while UpdatePressed runs the onPress or
 * onRelease bindings when isPressed() changes. Lists are copied before they are run, because a
 * handler may alter them or destroy the button.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace st {

ST_COMPONENT(Button) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Field("onPress", &Button::onPress);
    t.Field("onRelease", &Button::onRelease);
}

int Button::AddListener(std::function<void()> fn) {
    // Ids count up and RemoveAllListeners does not reset them, so an old id cannot match a newer
    // listener.
    listeners_.push_back({nextListener_, std::move(fn), nullptr});
    return nextListener_++;
}

int Button::AddPressListener(std::function<void(bool)> fn) {
    // Shares the list and the ids with click listeners; the callback left empty tells them apart.
    listeners_.push_back({nextListener_, nullptr, std::move(fn)});
    return nextListener_++;
}

void Button::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::CanPress() const {
    // Click does not ask this itself, so a caller that must respect it checks first.
    return interactable && enabled() && gameObject().activeInHierarchy() && !gameObject().destroyed() &&
           CanvasGroup::GroupsInteractable(gameObject());
}

void Button::Click() {
    // A handler may destroy this button's object (deferred) or change the lists: work on copies
    // and stop if the button itself is gone.
    const Ref<Button> self(this);
    const std::vector<MethodBinding> bindings = onClick;
    for (const MethodBinding& b : bindings) {
        try {
            b.Invoke();
        } catch (const std::exception& e) {
            // Logged and passed over, so one failing handler does not keep the rest from running.
            Log::Error("exception in a click of \"" + gameObject().path() + "\": " + e.what());
        }
        if (!self) return;
    }
    // Collected after the bindings have run, so a listener that a binding adds or removes already
    // counts for this click.
    std::vector<std::function<void()>> calls;
    for (const Listener& l : listeners_)
        if (l.click) calls.push_back(l.click);
    for (auto& fn : calls) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("exception in a click of \"" + gameObject().path() + "\": " + e.what());
        }
        if (!self) return;
    }
}

void Button::RunBindings(const std::vector<MethodBinding>& bindings, const char* what) {
    const Ref<Button> self(this);
    const std::vector<MethodBinding> copy = bindings;
    for (const MethodBinding& b : copy) {
        try {
            b.Invoke();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in a ") + what + " of \"" + gameObject().path() + "\": " + e.what());
        }
        if (!self) return;
    }
}

void Button::NotifyPointer(bool down) {
    // Uses no member once the calls begin, so it needs no check that the button still exists.
    std::vector<std::function<void(bool)>> calls;
    for (const Listener& l : listeners_)
        if (l.press) calls.push_back(l.press);
    for (auto& fn : calls) fn(down);
}

void Button::UpdatePressed() {
    const bool now = isPressed();
    if (now == pressed_) return;
    // Stored before the bindings run, so a handler that leads back here does not run them again
    // for the same change.
    pressed_ = now;
    RunBindings(now ? onPress : onRelease, now ? "press" : "release");
}

void Button::PointerDown() {
    const Ref<Button> self(this);
    if (++pressCount_ == 1) NotifyPointer(true);
    if (self) UpdatePressed();
}

void Button::PointerUp() {
    // Ignores an up with no matching down, such as one arriving after ReleaseAll.
    if (pressCount_ == 0) return;
    const Ref<Button> self(this);
    if (--pressCount_ == 0) NotifyPointer(false);
    if (self) UpdatePressed();
}

void Button::Hold(bool down) {
    if (held_ == down) return;
    held_ = down;
    // Holding affects the bindings alone; press listeners are told about pointers, not holds.
    UpdatePressed();
}

void Button::ReleaseAll() {
    const Ref<Button> self(this);
    held_ = false;
    if (pressCount_ > 0) {
        // Cleared before notifying, so a listener that calls PointerUp finds nothing left to
        // release.
        pressCount_ = 0;
        NotifyPointer(false);
    }
    if (self) UpdatePressed();
}

}  // namespace st
