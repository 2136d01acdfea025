#include "platform/physics/PhysicsSystem.h"
#include "platform/core/SystemOrder.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BulletWorld.h"

namespace st {

namespace {
// Queries ask for the current world many times a step; remember the last one found. A world
// clears the entry when it goes, so a cached world is always the live runtime's.
Runtime* g_cachedRuntime = nullptr;
PhysicsSystem* g_cachedWorld = nullptr;
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<BulletWorld>()) {}

PhysicsSystem::~PhysicsSystem() {
    if (g_cachedWorld == this) {
        g_cachedWorld = nullptr;
        g_cachedRuntime = nullptr;
    }
}

void PhysicsSystem::PhysicsStep(Runtime& rt, float dt) { world_->Step(rt, dt); }
void PhysicsSystem::SceneUnloading(Runtime&, Scene& scene) { world_->SceneUnloading(scene); }

PhysicsSystem* PhysicsSystem::Of(Runtime* rt) {
    if (!rt) return nullptr;
    for (auto& s : rt->systems())
        if (auto* p = dynamic_cast<PhysicsSystem*>(s.get())) return p;
    return nullptr;
}

BulletWorld* PhysicsSystem::Current() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    if (rt == g_cachedRuntime && g_cachedWorld) return &g_cachedWorld->world();
    PhysicsSystem* p = Of(rt);
    if (!p) return nullptr;
    g_cachedRuntime = rt;
    g_cachedWorld = p;
    return &p->world();
}

namespace {
// Early in the order: the physics step's callbacks come before the other systems' fixed work.
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Physics, [] { return std::unique_ptr<EngineSystem>(new PhysicsSystem()); });
}  // namespace

}  // namespace st
