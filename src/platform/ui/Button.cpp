#include "platform/ui/Button.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace st {

ST_COMPONENT(Button) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
}

int Button::AddListener(std::function<void()> fn) {
    listeners_.push_back({nextListener_, std::move(fn), nullptr});
    return nextListener_++;
}

int Button::AddPressListener(std::function<void(bool)> fn) {
    listeners_.push_back({nextListener_, nullptr, std::move(fn)});
    return nextListener_++;
}

void Button::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::CanPress() const {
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
            Log::Error("exception in a click of \"" + gameObject().path() + "\": " + e.what());
        }
        if (!self) return;
    }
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

void Button::PointerDown() {
    ++pressCount_;
    std::vector<std::function<void(bool)>> calls;
    for (const Listener& l : listeners_)
        if (l.press) calls.push_back(l.press);
    for (auto& fn : calls) fn(true);
}

void Button::PointerUp() {
    if (pressCount_ == 0) return;
    --pressCount_;
    std::vector<std::function<void(bool)>> calls;
    for (const Listener& l : listeners_)
        if (l.press) calls.push_back(l.press);
    for (auto& fn : calls) fn(false);
}

}  // namespace st
