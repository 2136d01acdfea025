/*
 * Steps a world of randomly moving objects through 600 frames and folds the final transforms into
 * one hash, so that two runs compare as single numbers. The seed enters through the runtime's
 * options and is the only thing that differs between the calls. A second test draws from the
 * random ranges directly and checks their bounds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Wanders with random kicks, in fixed and variable steps, with timed invocations in the mix.
class Wanderer : public Component {
public:
    Vec3 velocity{0};
    void Start() override { InvokeRepeating("Kick", 0.1f, 0.37f); }
    void FixedUpdate() override {
        velocity *= 0.98f;
        transform().SetPosition(transform().position() + velocity * Time::deltaTime());
    }
    void Update() override { transform().Rotate(Vec3(0, Random::Range(-5.0f, 5.0f), 0)); }
    void Kick() { velocity += Vec3(Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 1.0f), Random::Range(-3.0f, 3.0f)); }
};
ST_COMPONENT(Wanderer) { t.Method("Kick", &Wanderer::Kick); }

uint64_t runHash(uint64_t seed) {
    Runtime rt(RuntimeOptions{.seed = seed});
    Scene& s = rt.NewScene("det");
    for (int i = 0; i < 20; ++i) s.CreateObject("w" + std::to_string(i))->AddComponent<Wanderer>();
    rt.StepFrames(600);
    uint64_t h = 1469598103934665603ull;
    for (auto& go : s.objects()) {
        const Vec3 p = go->transform().position();
        const Quat q = go->transform().rotation();
        // The raw bytes are hashed, so a difference in the last bit of one float is enough to
        // change the result.
        const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, v, sizeof v);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

TEST(Determinism, SameSeedSameTransformsAfter600Frames) {
    const uint64_t a = runHash(42);
    EXPECT_EQ(a, runHash(42));
    EXPECT_NE(a, runHash(43));
}

TEST(Determinism, RandomRangesStayInBounds) {
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        // Whole-number ranges leave out the upper end, so this one gives -2 to 2; the float range
        // below may reach its upper end.
        int r = Random::Range(-2, 3);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 3);
        float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // An empty whole-number range returns its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace st
