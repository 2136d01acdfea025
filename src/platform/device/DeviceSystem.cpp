/*
 * Registers a factory for DeviceSystem during static initialisation and looks up the current
 * runtime's instance, which callers must check for null.
 */
#include "platform/device/DeviceSystem.h"

#include "platform/core/Runtime.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Device, [] { return std::make_unique<DeviceSystem>(); });
}  // namespace

DeviceSystem* DeviceSystem::Current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<DeviceSystem>() : nullptr;
}

}  // namespace st
