#pragma once
#include "platform/core/Transform.h"
#include "platform/motion/PerlinNoise.h"

namespace st {

// A camera's shake: Perlin noise on position and rotation, scaled by two gains the game turns
// up and down at run time (0 amplitude: still).
class NoiseChannel {
public:
    Vec3 positionAmplitude{0.05f, 0.05f, 0.0f};  // world units at amplitude gain 1
    Vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};    // degrees at amplitude gain 1
    float frequency = 2.0f;                      // cycles per second at frequency gain 1
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;

    // Moves the noise on by dt seconds (at the frequency gain) and gives the offsets to apply.
    void Advance(float dt);
    Vec3 positionOffset() const { return position_; }
    Vec3 rotationOffset() const { return rotation_; }  // Euler degrees

private:
    float time_ = 0;
    Vec3 position_{0}, rotation_{0};
    PerlinNoise axes_[6] = {PerlinNoise(1), PerlinNoise(2), PerlinNoise(3),
                            PerlinNoise(4), PerlinNoise(5), PerlinNoise(6)};
};

}  // namespace st
