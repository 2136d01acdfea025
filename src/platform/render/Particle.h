#pragma once
#include <cstdint>

#include "platform/core/Transform.h"

namespace st {

// One live particle of a ParticleSystem.
struct Particle {
    Vec3 position{0};  // in the system's simulation space
    Vec3 velocity{0};
    Vec4 color{1};     // the colour at birth; the style fades it over the particle's life
    float size = 1;
    float rotation = 0;  // radians, around the view axis
    float spin = 0;      // radians per second
    float age = 0;
    float lifetime = 1;
    uint8_t kind = 0;    // fireworks: 1 a rising shell, 0 a spark
};

}  // namespace st
