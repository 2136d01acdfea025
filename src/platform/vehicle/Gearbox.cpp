/*
 * Chooses gears and times the shifts. Engage starts a timer that Tick runs down, and Step leaves
 * the gear alone until it has run out; a direct call to Engage can still change gear in mid-shift.
 */
#include "platform/vehicle/Gearbox.h"

#include <algorithm>

namespace st {

float Gearbox::Ratio(const std::vector<float>& ratios, float reverseRatio) const {
    if (gear_ < 0) return reverseRatio;
    return ratios[static_cast<size_t>(std::clamp(gear_, 1, static_cast<int>(ratios.size())) - 1)];
}

bool Gearbox::Step(const std::vector<float>& ratios, float rpm, float upRpm, float downRpm, float shiftTime) {
    if (shiftLeft_ > 0) return false;
    const int n = static_cast<int>(ratios.size());
    if (gear_ < 1 || gear_ > n) return Engage(1, n, shiftTime);
    const float ratio = ratios[static_cast<size_t>(gear_ - 1)];
    if (gear_ < n && rpm > upRpm) return Engage(gear_ + 1, n, shiftTime);
    if (gear_ > 1 && rpm < downRpm) {
        // Only when the lower gear keeps the engine below the up-shift point: no hunting.
        const float lower = ratios[static_cast<size_t>(gear_ - 2)];
        // Going from ratio 2 to 3 at 2000 rpm would give 3000 rpm, which is allowed when upRpm is
        // 6000 because it is below 5700.
        if (ratio > 0 && rpm * lower / ratio < upRpm * 0.95f) return Engage(gear_ - 1, n, shiftTime);
    }
    return false;
}

bool Gearbox::Engage(int gear, int forwardGears, float shiftTime) {
    // Any negative gear means reverse, and 0 becomes first.
    gear = gear < 0 ? -1 : std::clamp(gear, 1, std::max(1, forwardGears));
    if (gear == gear_) return false;
    gear_ = gear;
    shiftLeft_ = shiftTime;
    return true;
}

}  // namespace st
