/*
 * Steps a single noise clock and reads six separately seeded curves at it, three for position and
 * three for rotation, keeping both results until the next step.
 */
#include "platform/motion/NoiseChannel.h"

#include <cmath>

namespace st {

void NoiseChannel::Advance(float dt) {
    time_ += dt * frequency * frequencyGain;
    if (!std::isfinite(time_) || time_ > 1.0e6f) time_ = 0;  // keep float precision over long runs
    for (int i = 0; i < 3; ++i) {
        position_[i] = axes_[i].Sample(time_ + 17.0f * static_cast<float>(i)) * positionAmplitude[i] * amplitudeGain;
        rotation_[i] = axes_[i + 3].Sample(time_ + 31.0f * static_cast<float>(i)) * rotationAmplitude[i] * amplitudeGain;
    }
}

}  // namespace st
