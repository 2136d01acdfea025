#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// The touch-orbit rig: carries its camera child along with the car and turns it to the car's
// angles plus `offset` (pitch, yaw in degrees), which the swipe script writes. It never rolls.
class FollowPlayer : public Component {
public:
    static Ref<FollowPlayer> instance;

    float damping = 0;
    Ref<Transform> player;
    Vec3 offset{0, 0, 0};
    int low = 0;
    int high = 0;
    Vec3 playerRotation{0, 0, 0};

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool warnedNoPlayer_ = false;
    bool warnedRange_ = false;
};

}  // namespace st
