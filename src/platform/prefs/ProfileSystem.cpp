/*
 * Registers the factory for the profile system during static initialisation, and looks up the
 * current runtime's instance, tolerating that none runs.
 */
#include "platform/prefs/ProfileSystem.h"

#include "platform/core/Runtime.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Profile, [] { return std::make_unique<ProfileSystem>(); });
}  // namespace

ProfileSystem* ProfileSystem::Current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<ProfileSystem>() : nullptr;
}

}  // namespace st
