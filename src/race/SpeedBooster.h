#pragma once
#include "platform/core/Component.h"
#include "race/CarController.h"

namespace st {

// A volume on the spline-race track that changes the player's car while it is inside: its top
// speed, and by kind its down-force and a launch on leaving (`upBoost`), a lane lock
// (`YRotOff`), or a stretch off the spline (`_360on`, once per scene run).
class SpeedBooster : public Component {
public:
    static constexpr float kBoostMass = 500;
    static constexpr float kLoopMass = 100;
    static constexpr float kNormalMass = 200;

    float _Maxspeed = 60;
    bool upBoost = false;
    bool YRotOff = false;
    float _DownwardForce = 0;
    float _UpwardForce = 0;
    bool _360on = false;
    float _offsetpercent = 0;
    float tempspeed = 0, tempsdownward = 0;
    double travelpercent = 0;
    float tempoffsetXLimit = 0, tempoffsetXVar = 0, tempoffsetRotationVar = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

private:
    static CarController* CarOf(Collider& other);
};

}  // namespace st
