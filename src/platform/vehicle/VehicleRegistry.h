#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace st {

class VehicleController;

// Which car the player drives now. A player vehicle that is enabled becomes the active one;
// when the active one goes away, the most recently enabled player vehicle still there takes
// over. The game may also choose one outright.
class VehicleRegistry {
public:
    static VehicleController* activePlayerVehicle();
    static void SetActivePlayerVehicle(VehicleController* vehicle);

    // From VehicleController as player vehicles come and go.
    static void Enabled(VehicleController& vehicle);
    static void Disabled(VehicleController& vehicle);

private:
    static Ref<VehicleController>& active();
    static std::vector<Ref<VehicleController>>& enabled();
};

}  // namespace st
