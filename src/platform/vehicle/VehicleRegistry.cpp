/*
 * Tracks the active car beside a list of enabled ones, ordered by latest enabling. When the active
 * reference is dead or its car is disabled, the list's last live entry takes over.
 */
#include "platform/vehicle/VehicleRegistry.h"

#include <algorithm>

#include "platform/vehicle/VehicleController.h"

namespace st {

Ref<VehicleController>& VehicleRegistry::active() {
    static Ref<VehicleController> r;
    return r;
}

std::vector<Ref<VehicleController>>& VehicleRegistry::enabled() {
    static std::vector<Ref<VehicleController>> list;
    return list;
}

VehicleController* VehicleRegistry::activePlayerVehicle() {
    if (VehicleController* v = active().get()) return v;
    // The active car was destroyed without a goodbye (its scene went): fall back.
    auto& list = enabled();
    std::erase_if(list, [](const Ref<VehicleController>& r) { return !r; });
    if (!list.empty()) active() = list.back();
    return active().get();
}

// Leaves the list alone, so a car chosen here is no fallback unless also enabled.
void VehicleRegistry::SetActivePlayerVehicle(VehicleController* vehicle) { active() = vehicle; }

void VehicleRegistry::Enabled(VehicleController& vehicle) {
    auto& list = enabled();
    // Removing the old entry first keeps a car listed once: enabling A, B, then A again gives B,
    // A.
    std::erase_if(list, [&](const Ref<VehicleController>& r) { return !r || r.get() == &vehicle; });
    list.emplace_back(&vehicle);
    active() = &vehicle;
}

void VehicleRegistry::Disabled(VehicleController& vehicle) {
    auto& list = enabled();
    std::erase_if(list, [&](const Ref<VehicleController>& r) { return !r || r.get() == &vehicle; });
    // Disabling a car that isn't active keeps the current choice.
    if (active().get() == &vehicle) {
        if (list.empty()) active().reset();
        else active() = list.back();
    }
}

}  // namespace st
