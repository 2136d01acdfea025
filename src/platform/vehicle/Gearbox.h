#pragma once
#include <vector>

namespace st {

// An automatic gearbox: forward gears chosen by engine speed, reverse when asked. While a
// shift is under way the clutch is open and the engine drives nothing.
class Gearbox {
public:
    int gear() const { return gear_; }  // -1 reverse, 1..n forward
    bool shifting() const { return shiftLeft_ > 0; }
    // Gearbox ratio of the current gear (without the final drive); ratios must not be empty.
    float Ratio(const std::vector<float>& ratios, float reverseRatio) const;

    // Counts a running shift down.
    void Tick(float dt) {
        if (shiftLeft_ > 0) shiftLeft_ -= dt;
    }
    // A forward step: up above `upRpm`, down below `downRpm` (when the lower gear would not
    // rev past `upRpm` at once). `rpm` is the engine speed in the current gear. True when the
    // gear changed.
    bool Step(const std::vector<float>& ratios, float rpm, float upRpm, float downRpm, float shiftTime);
    // Puts the box in `gear` (clamped to the box); true when that is a change.
    bool Engage(int gear, int forwardGears, float shiftTime);

private:
    int gear_ = 1;
    float shiftLeft_ = 0;
};

}  // namespace st
