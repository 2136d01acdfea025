/*
 * Collects system factories in a function-local static, built on first use, so registration works
 * even during static initialisation; All returns an unsorted copy.
 */
#include "platform/core/EngineSystem.h"

namespace st {
namespace {
std::vector<std::pair<SystemOrder, SystemRegistry::Factory>>& factories() {
    static std::vector<std::pair<SystemOrder, SystemRegistry::Factory>> f;
    return f;
}
}  // namespace

bool SystemRegistry::Register(SystemOrder order, Factory f) {
    factories().emplace_back(order, std::move(f));
    return true;
}

std::vector<std::pair<SystemOrder, SystemRegistry::Factory>> SystemRegistry::All() { return factories(); }

}  // namespace st
