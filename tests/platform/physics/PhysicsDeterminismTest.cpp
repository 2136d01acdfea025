/*
 * Plays one busy physics scene three times and checks that equal inputs end in equal results down
 * to the last bit. The work happens in the constructor of the run: it builds a world, plays 360
 * frames with scripted inputs, then folds the final poses, velocities and wheel speeds into a
 * hash. Contact events are gathered along the way, so the two records cover both the course of the
 * run and its end.
 */
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/WheelCollider.h"

namespace st {
namespace {

// Everything at once for 6 seconds: a car on four wheels steering through triggers, a stack
// of crates knocked over by an explosion, a ball pushed by a constant force.
struct MixedRun {
    std::vector<std::string> events;
    uint64_t hash = 1469598103934665603ull;

    void Mix(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Each byte is mixed in before the multiplication, so the order of the calls matters as
        // well as the values. Overflow simply wraps, as the hash is unsigned.
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
    void Mix(const Vec3& v) { Mix(&v, sizeof v); }

    explicit MixedRun(int variant) {
        Runtime rt;
        rt.SetTargetFrameRate(60);  // fixed steps that do not line up with frames
        Scene& s = rt.NewScene("det");
        auto box = [&](const std::string& n, Vec3 p, Vec3 size, bool body) {
            GameObject* g = s.CreateObject(n);
            g->transform().SetPosition(p);
            g->AddComponent<BoxCollider>()->SetSize(size);
            if (body) g->AddComponent<Rigidbody>();
            auto* log = g->AddComponent<test::ContactLog>();
            // The runtime is a local of this constructor and the list is a member, so the list
            // outlives the components that write to it.
            log->out = &events;
            return g;
        };
        box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), false);
        for (int i = 0; i < 6; ++i) {
            GameObject* z = box("Zone" + std::to_string(i), Vec3(3.0f * i - 6, 1, 8), Vec3(2, 2, 2), false);
            z->GetComponent<BoxCollider>()->SetIsTrigger(true);
        }
        // Centres are 1.01 m apart for crates 1 m high, so the stack starts with 1 cm gaps instead
        // of overlaps.
        for (int i = 0; i < 5; ++i) box("Crate" + std::to_string(i), Vec3(6, 0.5f + 1.01f * i, 0), Vec3(1), true);
        GameObject* ball = s.CreateObject("Ball");
        ball->transform().SetPosition(Vec3(-6, 0.5f, 0));
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<ConstantForce>()->force = Vec3(0, 0, 3);
        GameObject* car = s.CreateObject("Car");
        car->transform().SetPosition(Vec3(0, 0.5f, 0));
        car->AddComponent<Rigidbody>()->SetMass(900);
        car->AddComponent<BoxCollider>()->SetSize(Vec3(1.6f, 0.4f, 3.4f));
        std::vector<WheelCollider*> wheels;
        for (int i = 0; i < 4; ++i) {
            GameObject* w = s.CreateObject("W" + std::to_string(i), car);
            // Wheels 0 and 1 get z = 1.2 and are the pair steered later; even indices sit at x =
            // -0.8, odd ones at 0.8.
            w->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.2f : -1.2f));
            wheels.push_back(w->AddComponent<WheelCollider>());
            wheels.back()->SetRadius(0.35f);
        }
        for (int f = 0; f < 360; ++f) {
            if (f == 30)
                for (auto* w : wheels) w->SetMotorTorque(250);
            if (f == 90) {
                // Variant 1 turns this one wheel to 15.001 degrees; no other input differs between
                // runs.
                wheels[0]->SetSteerAngle(15.0f + 0.001f * variant);
                wheels[1]->SetSteerAngle(15.0f);
            }
            if (f == 120)
                for (int i = 0; i < 5; ++i)
                    s.Find("Crate" + std::to_string(i))
                        ->GetComponent<Rigidbody>()
                        ->AddExplosionForce(400, Vec3(7, 0, 0), 8, 1, ForceMode::Impulse);
            if (f == 240)
                for (auto* w : wheels) w->SetBrakeTorque(2000);
            rt.Step();
        }
        for (auto& go : s.objects()) {
            Mix(go->transform().position());
            const Quat q = go->transform().rotation();
            Mix(&q, sizeof q);
            if (auto* rb = go->GetComponent<Rigidbody>()) {
                Mix(rb->velocity());
                Mix(rb->angularVelocity());
            }
        }
        for (auto* w : wheels) {
            Vec3 p;
            Quat q;
            w->GetWorldPose(p, q);
            Mix(p);
            const float rpm = w->rpm();
            Mix(&rpm, sizeof rpm);
        }
    }
};

TEST(PhysicsDeterminism, SameInputsGiveTheSameTrajectoriesBitForBit) {
    const MixedRun a(0), b(0), c(1);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.events, b.events);
    EXPECT_NE(a.hash, c.hash) << "the hash sees a tiny change of input";
    // Two empty lists would also compare equal, so the run must have produced plenty of contacts.
    EXPECT_GT(a.events.size(), 100u);
}

}  // namespace
}  // namespace st
