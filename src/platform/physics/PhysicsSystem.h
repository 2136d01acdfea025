#pragma once
#include <memory>

#include "platform/core/EngineSystem.h"

namespace st {

class BulletWorld;
class Runtime;

// The physics step's slot in the frame: each Runtime gets one, holding that runtime's world.
class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void PhysicsStep(Runtime& rt, float dt) override;
    void SceneUnloading(Runtime& rt, Scene& scene) override;

    BulletWorld& world() { return *world_; }

    // The world of the given runtime (the current one by default); null without one.
    static PhysicsSystem* Of(Runtime* rt);
    static BulletWorld* Current();

private:
    std::unique_ptr<BulletWorld> world_;
};

}  // namespace st
