#pragma once
#include <cstdint>

namespace st {

// One driving input of a car (gas, brake, steer, hand brake) that the game may set. It reads
// and writes like a float: `car->gasInput = 1; if (car->gasInput < 1) ...`. A value the game
// writes holds against the driving buttons through the fixed steps of that frame and the next
// (so writes from Update reach the next frame's physics); without a fresh write the controller
// refreshes it from the buttons every step.
class VehicleInput {
public:
    VehicleInput& operator=(float v);  // a write by the game
    operator float() const { return value_; }
    float value() const { return value_; }

    // The controller's own refresh: no claim on the next steps.
    void Feed(float v) { value_ = v; }
    // The game wrote it during `frame` or later.
    bool WrittenSince(int64_t frame) const { return written_ >= frame; }

private:
    float value_ = 0;
    int64_t written_ = INT64_MIN;
};

}  // namespace st
