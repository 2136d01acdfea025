#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConstantForce.h"

namespace st {

// The end of a bridge ride: gives the car back to the driver in the frame the car enters
// (chase camera, driving controls, a dynamic body), stops the sphere's push and the bridge camera.
class BridgeEnd : public Component {
public:
    Ref<GameObject> bridgeCamera;
    Ref<ConstantForce> sphereConstantForce;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
