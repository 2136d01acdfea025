#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "track/hammersound.h"

namespace st {

// A hammer swinging across the road: its head (first child) winds up to local x -10 over
// 2 x `time`, slams back to 0 over 0.25 x `time`, rests 0.5 x `time`, and again, for as long as
// the scene lives. Each slam restarts the smoke (second child) and, while the sound zone `obj1`
// says so, plays the slam sound (index 8).
class ThorsHammer : public Component {
public:
    float time = 1;
    Ref<Transform> Hammer;
    Ref<hammersound> obj1;

    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    // Cycles begun so far (read by the state dump and tests).
    int cycles() const { return cycles_; }
    void setCycles(int) {}
    // Where the head will stand (its local x) `ahead` seconds from now, by the cycle's
    // timetable, for a driver timing a pass; 0 (on the road) before the first cycle.
    float HeadXIn(float ahead) const;

private:
    void StartCycle();
    void Smoke();
    int cycles_ = 0;
    float cycleStart_ = -1;  // game time the running cycle began
};

}  // namespace st
