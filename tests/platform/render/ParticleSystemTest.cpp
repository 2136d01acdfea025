// The particle model, headless: emission, bursts, limits, play and stop, what switching the
// object off and on does, fireworks bursting, and frozen time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/StateDump.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace st::test {
namespace {

// Checks ParticleSystem without a window, by counting live particles. A test builds a system on an
// object named "fx", sets its fields, then moves time on, mostly through the runtime's steps and
// in one case by calling Simulate directly. It then compares particleCount, isPlaying or particle
// positions with what rate, lifetime and elapsed time predict.
class ParticleSystemTest : public TestWorld {
protected:
    // Hides TestWorld::Make, hence the qualified call inside. The default lifetime of 10 seconds
    // outlasts the tests that use it, so no particle dies of age there and the count reflects
    // emission alone.
    ParticleSystem* Make(ParticleStyle style, float rate, float lifetime = 10.0f) {
        auto* p = TestWorld::Make("fx")->AddComponent<ParticleSystem>();
        p->style = style;
        p->emissionRate = rate;
        p->startLifetime = lifetime;
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsLimit) {
    for (ParticleStyle style : {ParticleStyle::Smoke, ParticleStyle::Flames, ParticleStyle::Confetti, ParticleStyle::Sparkles}) {
        SCOPED_TRACE(static_cast<int>(style));
        ParticleSystem* p = Make(style, 30);
        // 30 per second for one second gives 30, with one either way for how the steps fall.
        rt->StepSeconds(1.0f);
        EXPECT_NEAR(p->particleCount(), 30, 1);
        // Two more seconds at this rate would reach 90 and nothing dies of age by then, so a count
        // of exactly 45 can only come from the limit.
        p->maxParticles = 45;
        rt->StepSeconds(2.0f);
        EXPECT_EQ(p->particleCount(), 45);
        rt->Destroy(&p->gameObject());
        rt->Step();
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheLivingFinishTheirLives) {
    ParticleSystem* p = Make(ParticleStyle::Smoke, 20, 0.5f);
    p->burstCount = 12;
    rt->Step();
    EXPECT_GE(p->particleCount(), 12);  // the burst at the start of the cycle
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    const int alive = p->particleCount();
    rt->Step();
    EXPECT_LE(p->particleCount(), alive);
    // Longer than the 0.5 second lifetime, so even a particle born just before Stop has expired.
    rt->StepSeconds(0.7f);
    EXPECT_EQ(p->particleCount(), 0);
    p->Emit(5);  // emitting by hand works while stopped
    EXPECT_EQ(p->particleCount(), 5);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffAndOnRestartsIt) {
    ParticleSystem* p = Make(ParticleStyle::Sparkles, 50);
    rt->StepSeconds(0.5f);
    // About 25 are expected (50 per second for half a second); the low bound only ensures there is
    // something to lose when the object goes off.
    ASSERT_GT(p->particleCount(), 10);
    p->gameObject().SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    p->gameObject().SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    // Read before any step, so zero means the clock was reset, not carried on from the first half
    // second.
    EXPECT_EQ(p->time(), 0.0f);
    // Without play-on-awake it stays quiet until told.
    p->playOnAwake = false;
    p->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
    rt->StepSeconds(0.5f);
    // A playing system would have about 25 by now.
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsPlayingOnceItsParticlesAreGone) {
    // With a rate of 0 the burst is the only source: 0.2 seconds of cycle plus 0.4 of life ends
    // well inside the one second stepped below.
    ParticleSystem* p = Make(ParticleStyle::Confetti, 0, 0.4f);
    p->looping = false;
    p->duration = 0.2f;
    p->burstCount = 30;
    rt->Step();
    EXPECT_TRUE(p->isPlaying());
    rt->StepSeconds(1.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, FireworkShellsBurstIntoSparks) {
    ParticleSystem* p = Make(ParticleStyle::Fireworks, 0, 1.0f);
    p->burstCount = 2;
    p->sparksPerShell = 25;
    p->looping = false;
    rt->Step();
    EXPECT_EQ(p->particleCount(), 2);
    rt->StepSeconds(1.3f);  // the shells have risen and burst; the sparks still fly
    // Two shells of 25 sparks make 50; the bound leaves room for some that have already died.
    EXPECT_GT(p->particleCount(), 30);
    for (const Particle& s : p->particles()) EXPECT_EQ(s.kind, 0);
}

TEST_F(ParticleSystemTest, FrozenTimeFreezesParticles) {
    ParticleSystem* p = Make(ParticleStyle::Smoke, 20);
    rt->StepSeconds(0.5f);
    const int n = p->particleCount();
    // A copy, not a reference, so the later comparison is with the position before the freeze.
    const Vec3 at = p->particles().front().position;
    Time::SetTimeScale(0);
    rt->StepSeconds(1.0f);
    Time::SetTimeScale(1);
    EXPECT_EQ(p->particleCount(), n);
    EXPECT_EQ(p->particles().front().position, at);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [&](int seed) {
        ParticleSystem* p = Make(ParticleStyle::Confetti, 40);
        p->randomSeed = seed;
        p->Awake();  // re-seed before the first particle
        p->Clear();
        // Ten calls of 0.05 seconds at 40 per second yield about 20 positions to compare.
        for (int i = 0; i < 10; ++i) p->Simulate(0.05f);
        std::vector<Vec3> out;
        for (const Particle& q : p->particles()) out.push_back(q.position);
        rt->Destroy(&p->gameObject());
        rt->Step();
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleSystemTest, TheDumpShowsTheLiveCount) {
    ParticleSystem* p = Make(ParticleStyle::Flames, 0);
    // Nothing steps between this and the capture, so the seven cannot age or be added to.
    p->Emit(7);
    const auto dump = StateDump::Capture(*rt);
    const auto& ps = dump["objects"]["fx"]["components"]["ParticleSystem"];
    EXPECT_EQ(ps["particleCount"], 7);
    EXPECT_EQ(ps["isPlaying"], true);
    EXPECT_EQ(ps["style"], "Flames");
}

}  // namespace
}  // namespace st::test
