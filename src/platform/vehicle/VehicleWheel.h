#pragma once

namespace st {

class WheelCollider;

// What the car's step knows about one of its wheels, measured at the start of the step.
struct VehicleWheel {
    WheelCollider* collider = nullptr;  // live for this step only
    bool grounded = false;
    bool driven = false;
    bool front = false;
    float compression = 0;    // metres of suspension travel used
    float load = 0;           // N on the tyre
    float grip = 1;           // forward grip coefficient at the peak
    float slip = 0;           // forward slip of the last physics step
    float peakSlip = 0.4f;    // where the tyre's grip peaks
    float sideStiffness = 1;  // the scene's sideways stiffness (the hand brake scales it)
};

}  // namespace st
