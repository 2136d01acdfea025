#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace st {

// A reward operation of a gameplay manager that the ad manager calls when a rewarded video
// pays. The manager binds it when it wakes; the call goes through only while that manager
// exists, so a hook left behind by a scene that is gone does nothing.
class RewardHook {
public:
    template <class T>
    void Bind(T& owner, void (T::*operation)()) {
        owner_ = &owner;
        call_ = [operation](Component& c) { (static_cast<T&>(c).*operation)(); };
    }
    // Clears the hook if `owner` holds it (any owner when null).
    void Unbind(const Component* owner = nullptr);
    // Calls the operation; false when no manager holds the hook.
    bool Invoke() const;
    bool bound() const { return call_ && owner_; }

private:
    Ref<Component> owner_;
    std::function<void(Component&)> call_;
};

}  // namespace st
