/*
 * Checks the LeftRight components against start + delta * sin(speed * time), with the expected
 * value worked out from the same Time::time the runtime advances. The start value is the one set
 * before the first step. Position is sampled over two periods, while rotation and scale are
 * checked at one moment and scale again under a pause.
 */
#include <glm/gtc/constants.hpp>

#include "HazardWorld.h"
#include "track/LeftRightMove.h"
#include "track/LeftRightRotate.h"
#include "track/LeftRightScale.h"

namespace st {
namespace {

using Oscillators = test::HazardWorld;

TEST_F(Oscillators, DeltaOneAndAHalfAtSpeedTwoSwingsPlusMinusOneAndAHalfWithPeriodPi) {
    GameObject* g = Make("Swinger");
    g->transform().SetLocalPosition(Vec3(3, 1, -2));
    auto* move = g->AddComponent<LeftRightMove>();
    EXPECT_FLOAT_EQ(move->delta, 1.5f);
    move->Xspeed = 2;
    rt->Step();
    EXPECT_EQ(move->startPos, Vec3(3, 1, -2));
    float lo = 1e9f, hi = -1e9f;
    std::vector<std::pair<float, float>> samples;
    // At speed 2 the period is 2 pi / 2 = pi, so this covers two periods and gives samples from
    // the first a partner in the second.
    while (Time::time() < 2 * glm::pi<float>()) {
        rt->Step();
        const Vec3 p = g->transform().localPosition();
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        EXPECT_FLOAT_EQ(p.y, 1);
        EXPECT_FLOAT_EQ(p.z, -2) << "an axis with speed 0 keeps its start";
        EXPECT_NEAR(p.x, 3 + 1.5f * std::sin(2 * Time::time()), 1e-4);
        samples.emplace_back(Time::time(), p.x);
    }
    // The peaks are 3 + 1.5 and 3 - 1.5. A sample falls within 0.01 s of a peak, which costs about
    // 0.0003.
    EXPECT_NEAR(hi, 4.5f, 2e-3);
    EXPECT_NEAR(lo, 1.5f, 2e-3);
    // One period later it is where it was (sampled on the 50 Hz steps nearest t + pi).
    for (size_t i = 0; i < samples.size(); i += 17) {
        const float later = samples[i].first + glm::pi<float>();
        for (auto& [t, x] : samples)
            if (std::fabs(t - later) < 0.005f) {
                // The swing moves at most 1.5 * 2 = 3 units a second, so a 0.005 s mismatch shifts
                // x by up to 0.015, within the tolerance. Samples from the second period find no
                // partner and are not compared.
                EXPECT_NEAR(x, samples[i].second, 0.032f);
            }
    }
}

TEST_F(Oscillators, RotationAndScaleSwingTheSameWayAndAPauseHoldsThem) {
    GameObject* r = Make("Rotor");
    r->transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    auto* rot = r->AddComponent<LeftRightRotate>();
    rot->delta = 20;
    rot->Yspeed = 1;
    GameObject* s = Make("Pulser");
    auto* scale = s->AddComponent<LeftRightScale>();
    scale->delta = 0.5f;
    scale->Zspeed = 3;
    rt->StepSeconds(1);
    // After one second this is about 90 + 20 * 0.84 = 106.8 degrees.
    EXPECT_NEAR(r->transform().eulerAngles().y, 90 + 20 * std::sin(Time::time()), 1e-2);
    EXPECT_NEAR(s->transform().localScale().z, 1 + 0.5f * std::sin(3 * Time::time()), 1e-4);
    EXPECT_FLOAT_EQ(s->transform().localScale().x, 1);
    const Vec3 held = s->transform().localScale();
    // With the time scale at 0 the clock stands still, so the sine keeps its value however many
    // steps run.
    Time::SetTimeScale(0);
    rt->StepSeconds(1);
    EXPECT_EQ(s->transform().localScale(), held);
    // The time scale is static state, so it is put back to 1 before the test ends.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace st
