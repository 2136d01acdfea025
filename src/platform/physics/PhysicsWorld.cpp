#include "platform/physics/PhysicsWorld.h"
#include "platform/core/SystemOrder.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BulletWorld.h"

namespace st {

namespace {
// Queries ask for the current world many times a step; remember the last one found. A world
// clears the entry when it goes, so a cached world is always the live runtime's.
Runtime* g_cachedRuntime = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<BulletWorld>()) {}

PhysicsWorld::~PhysicsWorld() {
    if (g_cachedWorld == this) {
        g_cachedWorld = nullptr;
        g_cachedRuntime = nullptr;
    }
}

void PhysicsWorld::PhysicsStep(Runtime& rt, float dt) { world_->Step(rt, dt); }
void PhysicsWorld::SceneUnloading(Runtime&, Scene& scene) { world_->SceneUnloading(scene); }

PhysicsWorld* PhysicsWorld::Of(Runtime* rt) {
    if (!rt) return nullptr;
    for (auto& s : rt->systems())
        if (auto* p = dynamic_cast<PhysicsWorld*>(s.get())) return p;
    return nullptr;
}

BulletWorld* PhysicsWorld::Current() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    if (rt == g_cachedRuntime && g_cachedWorld) return &g_cachedWorld->world();
    PhysicsWorld* p = Of(rt);
    if (!p) return nullptr;
    g_cachedRuntime = rt;
    g_cachedWorld = p;
    return &p->world();
}

namespace {
// Early in the order: the physics step's callbacks come before the other systems' fixed work.
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Physics, [] { return std::unique_ptr<EngineSystem>(new PhysicsWorld()); });
}  // namespace

}  // namespace st
