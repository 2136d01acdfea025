#pragma once
#include <array>

#include "platform/vehicle/VehicleWheel.h"

namespace st {

class Rigidbody;
class VehicleController;

// The forces that keep an arcade car composed, added each fixed step: anti-roll bars and a
// little down-force on the ground, a limit on how far the car may slide (wider once the hand
// brake has started a drift), and in the air a pull toward level and a damped yaw spin.
class VehicleAssists {
public:
    static constexpr float kDriftEndAngle = 6;  // degrees: a drift is over once the car lines up
    static constexpr float kMostAirTurn = 25;   // rad/s²: catches a kicked roll, short of an autopilot

    // `touching`: the body touched something in the last physics step (lying on its roof is
    // no flight).
    void Apply(const VehicleController& car, Rigidbody& rb, std::array<VehicleWheel, 4>& wheels, int grounded,
               bool touching, bool handbrake);
    bool drifting() const { return drifting_; }

private:
    void AntiRoll(const VehicleController& car, Rigidbody& rb, std::array<VehicleWheel, 4>& wheels);
    void OnGround(const VehicleController& car, Rigidbody& rb, int grounded, bool handbrake);
    void InAir(const VehicleController& car, Rigidbody& rb);

    bool drifting_ = false;
};

}  // namespace st
