// Physics step and query costs.
//  - PhysicsStepCar: one car on four wheels, 4 more bodies, 500 static boxes and 100 triggers;
//    each iteration times one step of our layer and one step of the same world built directly
//    on Bullet (a btRaycastVehicle car), reporting `ratio` = ours / direct.
//    Budget: at most 0.3 ms a step and a ratio of at most 1.25.
//  - PhysicsQueries8Cars: 3 box casts and 3 ray casts for each of 8 cars. Budget: 0.05 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletIncludes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace {
using st::Vec3;
// Both worlds advance by this same step (50 a second); the ratio means nothing if they differ.
constexpr float kDt = 0.02f;

// The layout both worlds share.
struct Layout {
    // 25 x 20 gives the 500 static boxes.
    static constexpr int kTilesX = 25, kTilesZ = 20;
    static constexpr float kTile = 8;
    // Row-major: the remainder picks the column, the quotient the row, both centred by integer
    // halves. Tile 0 lands at x = -96, z = -80 and tile 499 at x = 96, z = 72. With a height of 1,
    // the centre at -0.5 puts the floor's top at y = 0.
    static Vec3 Tile(int i) {
        const int x = i % kTilesX, z = i / kTilesX;
        return Vec3((x - kTilesX / 2) * kTile, -0.5f, (z - kTilesZ / 2) * kTile);
    }
    static Vec3 TriggerAt(int i) {
        // Spread over the floor, some on the car's circle.
        const float a = static_cast<float>(i) * 0.61f;
        // Every fourth trigger sits on a circle of radius 15 around (0, 15), which passes through
        // the car's start at the origin. The others scatter between 10 and 69 m out without a
        // random generator, so both worlds get the same places: i = 1 gives 47, i = 2 gives 24.
        const float r = i % 4 == 0 ? 15.0f : 10.0f + static_cast<float>((i * 37) % 60);
        return Vec3(r * std::cos(a), 1.5f, 15.0f + r * std::sin(a));
    }
    // Four balls at x = -30, -10, 10 and 30. The height equals the 0.5 radius of the direct
    // world's sphere, so they start on the floor and roll.
    static Vec3 BallAt(int i) { return Vec3(-30.0f + 20.0f * static_cast<float>(i), 0.5f, -40.0f); }
    static Vec3 BallVelocity(int i) { return Vec3(i % 2 ? 1.5f : -1.5f, 0, 2.0f); }
    static constexpr float kWheelX = 0.8f, kWheelZ = 1.3f, kWheelR = 0.35f, kTravel = 0.2f;
};

// ---- our layer ----
struct OurWorld {
    std::unique_ptr<st::Runtime> rt;
    st::PhysicsSystem* physics = nullptr;
    std::vector<st::WheelCollider*> wheels;

    OurWorld() {
        rt = std::make_unique<st::Runtime>();
        rt->SetTargetFrameRate(50);
        st::Scene& s = rt->NewScene("bench");
        physics = st::PhysicsSystem::Of(rt.get());
        for (int i = 0; i < Layout::kTilesX * Layout::kTilesZ; ++i) {
            st::GameObject* g = s.CreateObject("Tile");
            g->transform().SetPosition(Layout::Tile(i));
            g->AddComponent<st::BoxCollider>()->SetSize(Vec3(Layout::kTile, 1, Layout::kTile));
        }
        for (int i = 0; i < 100; ++i) {
            st::GameObject* g = s.CreateObject("Zone");
            g->transform().SetPosition(Layout::TriggerAt(i));
            auto* b = g->AddComponent<st::BoxCollider>();
            b->SetSize(Vec3(4, 3, 4));
            b->SetIsTrigger(true);
        }
        for (int i = 0; i < 4; ++i) {
            st::GameObject* g = s.CreateObject("Ball");
            g->transform().SetPosition(Layout::BallAt(i));
            g->AddComponent<st::SphereCollider>();
            auto* rb = g->AddComponent<st::Rigidbody>();
            rb->SetMass(10);
            rb->SetVelocity(Layout::BallVelocity(i));
            // Bullet's construction info defaults to no damping, so the direct world's balls have
            // none either.
            rb->SetAngularDrag(0);
        }
        st::GameObject* car = s.CreateObject("Car");
        car->transform().SetPosition(Vec3(0, 0.6f, 0));
        auto* body = car->AddComponent<st::Rigidbody>();
        body->SetMass(1500);
        auto* shell = car->AddComponent<st::BoxCollider>();
        shell->SetSize(Vec3(1.8f, 0.6f, 4));
        // Lifts the 0.6 m high shell so that its underside is level with the car's origin, as the
        // compound shape does in the direct world.
        shell->SetCenter(Vec3(0, 0.3f, 0));
        for (int i = 0; i < 4; ++i) {
            st::GameObject* w = s.CreateObject("Wheel", car);
            w->transform().SetLocalPosition(
                Vec3(i % 2 ? Layout::kWheelX : -Layout::kWheelX, 0, i < 2 ? Layout::kWheelZ : -Layout::kWheelZ));
            auto* wc = w->AddComponent<st::WheelCollider>();
            wc->SetRadius(Layout::kWheelR);
            wc->SetSuspensionDistance(Layout::kTravel);
            // The rear pair drives and the front pair steers. Both inputs are set once and left
            // on, so the car keeps circling with no further calls during the timed steps.
            if (i >= 2) wc->SetMotorTorque(300);
            if (i < 2) wc->SetSteerAngle(10);
            wheels.push_back(wc);
        }
    }
    // Calls the physics system directly instead of stepping the whole runtime, so the rest of a
    // frame does not weigh on the comparison with bare Bullet.
    void Step() { physics->PhysicsStep(*rt, kDt); }
};

// ---- the same world straight on Bullet ----
struct DirectWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet boxes take half extents: an 8 x 1 x 8 tile is given as (4, 0.5, 4), where our layer's
    // SetSize takes the full size.
    btBoxShape tileShape{btVector3(Layout::kTile / 2, 0.5f, Layout::kTile / 2)};
    btBoxShape zoneShape{btVector3(2, 1.5f, 2)};
    btSphereShape ballShape{0.5f};
    btBoxShape shellShape{btVector3(0.9f, 0.3f, 2)};
    btCompoundShape carShape;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;

    DirectWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // By default Bullet recomputes the bounds of every object on each step. With this off it
        // skips sleeping ones, which covers the tiles (static bodies are put to sleep when added)
        // and the triggers below.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < Layout::kTilesX * Layout::kTilesZ; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tileShape);
            auto b = std::make_unique<btRigidBody>(info);
            // Must come before the body is added: bounds are computed on adding, and a sleeping
            // static body's are not refreshed by later steps.
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), st::bt::V(Layout::Tile(i))));
            // Group, then mask. A pair is kept only if each side's mask holds the other's group.
            // Tiles (4) and triggers (8) therefore pair with the balls and the chassis (1), but
            // never with each other or among themselves.
            world.addRigidBody(b.get(), 4, 1 | 16);
            objects.push_back(std::move(b));
        }
        for (int i = 0; i < 100; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&zoneShape);
            // Overlaps are still found, but the solver does not push anything out of the zone.
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), st::bt::V(Layout::TriggerAt(i))));
            o->setActivationState(ISLAND_SLEEPING);  // as our layer does: bounds only change when moved
            world.addCollisionObject(o.get(), 8, 1 | 2 | 16 | 32);
            objects.push_back(std::move(o));
        }
        for (int i = 0; i < 4; ++i) {
            btVector3 inertia;
            // Bullet does not derive inertia from the mass by itself; left at zero, the ball could
            // slide but never be turned by friction.
            ballShape.calculateLocalInertia(10, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(10, nullptr, &ballShape, inertia);
            auto b = std::make_unique<btRigidBody>(info);
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), st::bt::V(Layout::BallAt(i))));
            b->setLinearVelocity(st::bt::V(Layout::BallVelocity(i)));
            world.addRigidBody(b.get(), 1, 1 | 2 | 4 | 8 | 16);
            objects.push_back(std::move(b));
        }
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &shellShape);
        btVector3 inertia;
        carShape.calculateLocalInertia(1500, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, &carShape, inertia);
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)));
        // Keeps the chassis from falling asleep, which would stop its simulation and make the
        // steps cheaper than those being compared.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get(), 1, 1 | 2 | 4 | 8 | 16);
        // Each wheel pushes with 20 x 1500 N per metre of compression, so four of them carry the
        // car's 14,715 N at about 0.12 m of the 0.2 m rest length.
        tuning.m_suspensionStiffness = 20;  // per kg of chassis: holds the car near mid-travel
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_maxSuspensionForce = 1e5f;
        tuning.m_frictionSlip = 1.5f;
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        // Registers the vehicle as an action, so each world step also casts its wheel rays and
        // applies suspension and tyre forces.
        world.addVehicle(vehicle.get());
        for (int i = 0; i < 4; ++i) {
            const btVector3 at(i % 2 ? Layout::kWheelX : -Layout::kWheelX, 0,
                               i < 2 ? Layout::kWheelZ : -Layout::kWheelZ);
            // The wheel ray reaches rest length plus radius, 0.55 m, below a hub that starts at
            // 0.6 m. The car therefore drops the last 5 cm during the settling steps.
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), Layout::kTravel, Layout::kWheelR, tuning,
                              i < 2);
        }
        for (int i = 0; i < 4; ++i) {
            // Bullet wants a force at the tyre, not a torque: 300 / 0.35 is about 857 N.
            if (i >= 2) vehicle->applyEngineForce(300 / Layout::kWheelR, i);  // our car's motor torque
            // Radians here: 0.17 is about 9.7 degrees, close to the 10 given to our wheels.
            if (i < 2) vehicle->setSteeringValue(0.17f, i);
        }
    }
    // Runs before any member is destroyed, so the world lets go of its raw pointers while the
    // objects still exist. The vehicle goes first because it acts on the chassis.
    ~DirectWorld() {
        world.removeVehicle(vehicle.get());
        world.removeRigidBody(chassis.get());
        // Bullet hands rigid bodies on to removeRigidBody from this call, so one loop serves
        // tiles, triggers and balls alike.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    // Zero substeps selects Bullet's variable step: exactly one step of kDt per call, with no time
    // carried over or interpolated.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Steps both worlds in turn within one iteration, so a change in the machine's load or clock speed
// tends to touch both totals and disturb the ratio less.
void PhysicsStepCar(benchmark::State& state) {
    OurWorld ours;
    DirectWorld direct;
    for (int i = 0; i < 100; ++i) {  // settle: the car on its wheels, the pairs found
        ours.Step();
        direct.Step();
    }
    double oursTotal = 0, directTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ours.Step();
        // One reading both ends our step and starts Bullet's.
        const auto t1 = std::chrono::steady_clock::now();
        direct.Step();
        const auto t2 = std::chrono::steady_clock::now();
        oursTotal += seconds(t0, t1);
        directTotal += seconds(t1, t2);
        // Only our step counts as the benchmark's own time; Bullet's appears just in the counters.
        state.SetIterationTime(seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = 1e6 * oursTotal / n;
    state.counters["direct_us"] = 1e6 * directTotal / n;
    state.counters["ratio"] = directTotal > 0 ? oursTotal / directTotal : 0;
}
// A fixed count makes every run cover the same 100 simulated seconds after settling, so the
// figures compare between runs.
BENCHMARK(PhysicsStepCar)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

void PhysicsQueries8Cars(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));  // 0 all, 1 box casts only, 2 ray casts only
    state.SetLabel(which == 0 ? "3 box + 3 ray casts per car" : which == 1 ? "box casts only" : "ray casts only");
    OurWorld world;
    st::Scene& s = world.rt->activeScene();
    std::vector<st::Rigidbody*> cars;
    // Cars 0 to 3 stand at x = -3, -1, 1 and 3 on z = 40, cars 4 to 7 behind them on z = 45.
    // Bodies 1.8 m wide and 4 m long leave gaps of 0.2 m sideways and 1 m lengthways.
    for (int i = 0; i < 8; ++i) {
        st::GameObject* g = s.CreateObject("AICar");
        g->tag = "AICar";
        // A pack of opponents away from the circling car: side by side in two rows.
        g->transform().SetPosition(
            Vec3(-3.0f + 2.0f * static_cast<float>(i % 4), 0.6f, 40.0f + 5.0f * static_cast<float>(i / 4)));
        auto* b = g->AddComponent<st::BoxCollider>();
        b->SetSize(Vec3(1.8f, 1.2f, 4));
        cars.push_back(g->AddComponent<st::Rigidbody>());
    }
    // One simulated second to settle, untimed. The timed loop never steps the world, so every
    // round casts against the same poses.
    for (int i = 0; i < 50; ++i) world.Step();
    int hits = 0;
    for (auto _ : state) {
        for (st::Rigidbody* car : cars) {
            const st::Transform& t = car->transform();
            const Vec3 p = t.position(), f = t.forward(), r = t.right();
            const st::Quat q = t.rotation();
            st::RaycastHit hit;
            if (which != 2) {  // the opponent's sensors: ahead, right, left
                // Each cast adds 1 on a hit; the hit details are overwritten by the next cast and
                // only the count is kept.
                hits += st::Physics::BoxCast(p, Vec3(2.7f, 1.7f, 1.7f), f, hit, q, 10);
                hits += st::Physics::BoxCast(p, Vec3(0.75f, 0.75f, 2), r, hit, q, 10.0f / 7);
                hits += st::Physics::BoxCast(p, Vec3(0.75f, 0.75f, 2), -r, hit, q, 10.0f / 7);
            }
            if (which == 1) continue;
            hits += st::Physics::Raycast(p + Vec3(0, 0.5f, 0), f, hit, 6);
            // The side rays start 1 m either side of the middle and lean inwards, closing about
            // 0.9 m over their 6 m, so they nearly meet ahead of the car.
            hits += st::Physics::Raycast(p + Vec3(0, 0.5f, 0) - r, f + 0.15f * r, hit, 6);
            hits += st::Physics::Raycast(p + Vec3(0, 0.5f, 0) + r, f - 0.15f * r, hit, 6);
        }
        benchmark::DoNotOptimize(hits);
    }
    // An average per round over all eight cars: at most 48 with both kinds of cast, 24 with one.
    state.counters["hits_per_round"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(PhysicsQueries8Cars)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
