/*
 * Checks tyre smoke and skid trails on a wheel that is loaded from scene text and moved by hand,
 * with no driving physics involved. EmitTyreSmoke starts a skid and hangs a trail under the wheel,
 * the car is moved between frames so that the trail collects points, and EndSkidTrail hands the
 * trail to a shared detached parent, where it lives on for a while. The ribbon is judged by its
 * point count and its mesh.
 */
#include "race/WheelEffects.h"

#include "RaceWorld.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/SkidTrail.h"

namespace st {
namespace {

// A wheel with its effects, moved along the road by hand, as a scene file sets it up.
constexpr const char* kWheelScene = R"({
  "templates": {"SkidTrail": {"name": "SkidTrail", "components": [{"type": "SkidTrail"}]}},
  "objects": [
    {"name": "Road", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 200]}]},
    {"name": "Car", "components": [{"type": "BoxCollider", "size": [1.8, 1, 4], "center": [0, 1, 0]}], "children": [
      {"name": "FL", "transform": {"position": [-0.8, 0.5, 1.3]},
       "components": [{"type": "WheelCollider", "radius": 0.35},
                      {"type": "WheelEffects", "SkidTrailTemplate": "@SkidTrail",
                       "skidParticles": ["Car/Smoke0", "Car/Smoke1"], "cARbODY": {"path": "Car", "component": "BoxCollider"}}]},
      {"name": "Smoke0", "components": [{"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0}]},
      {"name": "Smoke1", "components": [{"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0}]}
    ]}
  ]
})";

class Skids : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // The scene is replaced after the base set-up has made the runtime, and one frame runs
        // before the lookups so that the components have started. Without it the collision and
        // detached-parent checks would come too early.
        rt->ReplaceScene(SceneLoader::LoadText(kWheelScene, "wheel"));
        rt->Step();
        car = rt->Find("Car");
        fx = rt->Find("Car/FL")->GetComponent<WheelEffects>();
    }
    void Drive(float metres) {
        // The car moves 0.25 per frame, so Drive(6) takes 24 frames and Drive(4) takes 16. The
        // cast drops any remainder below 0.25. The wheel is a child of the car and moves with it.
        for (int i = 0; i < static_cast<int>(metres / 0.25f); ++i) {
            car->transform().SetPosition(car->transform().position() + Vec3(0, 0, 0.25f));
            rt->Step();
        }
    }
    GameObject* car = nullptr;
    WheelEffects* fx = nullptr;
};

TEST_F(Skids, SmokeAndATrailWhileSkiddingThenTheTrailStaysOnTheRoadForTenSeconds) {
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(WheelEffects::skidTrailsDetachedParent.get(), nullptr);
    EXPECT_EQ(WheelEffects::skidTrailsDetachedParent->name, "Skid Trails - Detached");
    EXPECT_TRUE(Physics::GetIgnoreCollision(*fx->gameObject().GetComponent<WheelCollider>(),
                                            *car->GetComponent<BoxCollider>()));
    fx->EmitTyreSmoke();
    EXPECT_TRUE(fx->skidding());
    EXPECT_GE(rt->Find("Car/Smoke0")->GetComponent<ParticleSystem>()->particleCount(), 2);
    GameObject* trail = fx->m_SkidTrail.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().parent(), &fx->transform()) << "under the wheel";
    // The trail hangs one wheel radius below the wheel's centre. With the wheel at 0.5 that is
    // 0.15 above the road, so the ribbon height of 0.02 checked later cannot simply be the height
    // of this object.
    EXPECT_NEAR(trail->transform().localPosition().y, -0.35f, 1e-5f);
    fx->EmitTyreSmoke();  // already skidding: no second trail
    EXPECT_EQ(fx->m_SkidTrail.get(), trail);
    Drive(6);
    SkidTrail* ribbon = trail->GetComponent<SkidTrail>();
    EXPECT_GE(ribbon->pointCount(), 10);
    EXPECT_NEAR(ribbon->mesh()->boundsMin().y, 0.02f, 0.01f) << "laid on the road";

    fx->EndSkidTrail();
    EXPECT_FALSE(fx->skidding());
    EXPECT_EQ(trail->transform().parent(), &WheelEffects::skidTrailsDetachedParent->transform());
    const int points = ribbon->pointCount();
    Drive(4);
    // One extra point is tolerated for the moment of letting go; 16 frames of driving would add
    // more if the ribbon still followed the car.
    EXPECT_LE(ribbon->pointCount(), points + 1) << "a detached trail stays where it was laid";
    // The waits add up to 9 and then 10.5 seconds, one on each side of the ten-second life, with
    // the few frames of Drive(4) on top.
    rt->StepSeconds(9);
    EXPECT_NE(fx->m_SkidTrail.get(), nullptr);
    rt->StepSeconds(1.5f);
    EXPECT_EQ(fx->m_SkidTrail.get(), nullptr) << "gone 10 s after it was left";
    fx->EndSkidTrail();  // nothing to end: nothing happens
}

TEST_F(Skids, AShortSkidStillLeavesAMark) {
    fx->EmitTyreSmoke();
    SkidTrail* ribbon = fx->m_SkidTrail->GetComponent<SkidTrail>();
    car->transform().SetPosition(car->transform().position() + Vec3(0, 0, 0.2f));
    rt->Step();
    car->transform().SetPosition(car->transform().position() + Vec3(0, 0, 0.2f));
    // The second move is not followed by a frame, so ending the skid has to record the last
    // position itself.
    fx->EndSkidTrail();
    rt->Step();
    EXPECT_EQ(ribbon->pointCount(), 2);
    // Two points span one quad, which is two triangles.
    EXPECT_EQ(ribbon->mesh()->triangleCount(), 2u);
}

TEST_F(Skids, AWheelWithoutSmokeEmittersSaysSo) {
    GameObject* bare = rt->activeScene().CreateObject("Bare", car);
    bare->AddComponent<WheelCollider>();
    auto* e = bare->AddComponent<WheelEffects>();
    rt->Step();
    EXPECT_TRUE(Log::Contains(" no particle system found on car to generate smoke particles"));
    e->EmitTyreSmoke();  // no smoke, and no template: no trail either, and nothing breaks
    EXPECT_EQ(e->m_SkidTrail.get(), nullptr);
}

}  // namespace
}  // namespace st
