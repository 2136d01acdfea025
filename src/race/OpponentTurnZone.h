#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A zone of the race course that turns the opponent's body in its own axes: by one rotation as
// the opponent ("aicar") comes in, by another as it goes out. Other cars pass untouched. The
// bends and slopes of the course (turnleft, turnright, turnupwardanddowmward) are these zones
// with their own pair of rotations.
class OpponentTurnZone : public Component {
public:
    Ref<GameObject> aicar;  // the opponent body this zone turns

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

protected:
    // Euler angles in degrees, turned in the body's own axes.
    OpponentTurnZone(Vec3 onEnter, Vec3 onExit) : onEnter_(onEnter), onExit_(onExit) {}

private:
    void Turn(Collider& other, const Vec3& by);
    Vec3 onEnter_, onExit_;
};

}  // namespace st
