#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"

namespace st {

// The start of a bridge ride. The player's car entering hands the car to the bridge: the chase
// camera and the driving controls go off, the car turns kinematic and rides 1 unit under the
// carrier sphere, which starts rolling, filmed by the bridge camera. BridgeEnd hands it back.
class Bridge : public Component {
public:
    Ref<Rigidbody> Sphere;
    Ref<GameObject> bridgeCamera;
    Ref<ConstantForce> sphereConstantForce;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
