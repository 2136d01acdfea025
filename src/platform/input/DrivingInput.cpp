/*
 * Keeps device and scripted values in separate arrays, so that neither source overwrites the
 * other, and merges them only on reading.
 */
#include "platform/input/DrivingInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"

namespace st {

DrivingInput& DrivingInput::Current() {
    if (InputSystem* in = InputSystem::Get()) return in->driving();
    static DrivingInput spare;
    return spare;
}

float DrivingInput::value(DrivingAxis a) const {
    if (a == DrivingAxis::Count) return 0.0f;
    // With 0.3 from the device and 0.8 scripted this reads 0.8; scripting 0 lets the device value
    // through again.
    return std::max(device_[Index(a)], scripted_[Index(a)]);
}

void DrivingInput::SetDevice(DrivingAxis a, float v) {
    // A value that is not finite leaves the last one in place; clamp would let NaN through.
    if (a == DrivingAxis::Count || !std::isfinite(v)) return;
    device_[Index(a)] = std::clamp(v, 0.0f, 1.0f);
}

void DrivingInput::SetScripted(DrivingAxis a, float v) {
    if (a == DrivingAxis::Count || !std::isfinite(v)) return;
    scripted_[Index(a)] = std::clamp(v, 0.0f, 1.0f);
}

bool DrivingInput::SetScripted(std::string_view name, float v) {
    auto a = AxisFromName(name);
    if (!a) return false;
    SetScripted(*a, v);
    return true;
}

void DrivingInput::Reset() { *this = DrivingInput(); }

std::optional<DrivingAxis> DrivingInput::AxisFromName(std::string_view name) {
    // The order must follow DrivingAxis, since the index is cast to it.
    constexpr const char* names[] = {"gas", "brake", "left", "right", "nitro", "handbrake"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (name == names[i]) return static_cast<DrivingAxis>(i);
    return std::nullopt;
}

}  // namespace st
