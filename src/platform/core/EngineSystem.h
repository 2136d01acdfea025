#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/SystemOrder.h"

namespace st {

class Runtime;
class Scene;

// An engine service with a slot in the frame order (physics, tweens, input, rendering, audio).
// Systems register a factory once; every Runtime makes its own instances.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput(Runtime&) {}
    // One fixed step: step the simulation, then raise trigger and collision callbacks.
    virtual void PhysicsStep(Runtime&, float dt) { (void)dt; }
    virtual void AdvanceTweens(Runtime&) {}
    // Step 9, before a requested scene switch is applied.
    virtual void BeforeSceneSwitch(Runtime&) {}
    virtual void Render(Runtime&) {}
    virtual void MixAudio(Runtime&) {}
    virtual void EndFrame(Runtime&) {}
    virtual void SceneUnloading(Runtime&, Scene&) {}
    virtual void SceneLoaded(Runtime&, Scene&) {}
};

class SystemRegistry {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>()>;
    // Lower `order` runs first within each slot.
    static bool Register(SystemOrder order, Factory f);
    static std::vector<std::pair<SystemOrder, Factory>> All();
};

}  // namespace st
