/*
 * Clears a hook and calls through it; a late Unbind from a replaced owner leaves the newer binding
 * alone.
 */
#include "services/RewardHook.h"

namespace st {

void RewardHook::Unbind(const Component* owner) {
    if (owner && owner_.get() != owner) return;
    owner_.reset();
    call_ = nullptr;
}

bool RewardHook::Invoke() const {
    Component* c = owner_.get();
    if (!c || !call_) return false;
    call_(*c);
    return true;
}

}  // namespace st
