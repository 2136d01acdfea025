/*
 * Stamps each game write with the current frame, for WrittenSince to compare.
 */
#include "platform/vehicle/VehicleInput.h"

#include "platform/core/Time.h"

namespace st {

VehicleInput& VehicleInput::operator=(float v) {
    value_ = v;
    written_ = Time::frameCount();
    return *this;
}

}  // namespace st
