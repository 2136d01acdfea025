// What the player's car throws up in the real gameplay scene: sparks and a camera jolt on a
// hard landing, skid marks and smoke from a hand-brake slide, the wider view under nitro.
#include <gtest/gtest.h>

#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestWorld.h"
#include "vehicle/CarEffects.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

class CarEffectsScene : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PrefStore::SetInt("Check", 1);
        PrefStore::SetInt("Mode", 1);
        PrefStore::SetInt("CurrentLevel", 1);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt->StepFrames(2);
        CarManager* cm = CarManager::instance.get();
        ASSERT_TRUE(cm && cm->activePlayerVehicle && cm->mainCamera);
        car = cm->activePlayerVehicle.get();
        chase = cm->mainCamera.get();
        fx = car->gameObject().GetComponent<CarEffects>();
        ASSERT_TRUE(fx && fx->sparks && fx->tyreSmoke && fx->skidMarks);
        AutomationHooks::SetScriptedInput("gas", 1);
        rt->StepSeconds(7);  // past the countdown, up to speed on the straight
    }
    void TearDown() override {
        AutomationHooks::SetScriptedInput("gas", 0);
        AutomationHooks::SetScriptedInput("handbrake", 0);
        AutomationHooks::SetScriptedInput("left", 0);
        AutomationHooks::SetScriptedInput("nitro", 0);
        TestWorld::TearDown();
    }
    VehicleController* car = nullptr;
    ChaseCamera* chase = nullptr;
    CarEffects* fx = nullptr;
};

TEST_F(CarEffectsScene, AHardLandingThrowsSparksAndShakesTheCamera) {
    ASSERT_GT(car->currentSpeed, 30.0f);
    EXPECT_EQ(fx->hardLandings, 0);
    EXPECT_EQ(fx->sparks->particleCount(), 0);
    AutomationHooks::SetScriptedInput("gas", 0);
    // Lifted 7 m over the road: about 11.7 m/s of fall when it comes down.
    Rigidbody* body = car->body();
    body->MovePosition(body->position() + Vec3(0, 7, 0));
    body->SetVelocity(Vec3(body->velocity().x, 0, body->velocity().z));
    bool shook = false;
    for (int i = 0; i < 300 && fx->hardLandings == 0; ++i) rt->StepFrames(1);
    ASSERT_EQ(fx->hardLandings, 1);
    EXPECT_GT(fx->lastLandingSpeed, 9.0f);
    rt->StepFrames(1);
    shook = chase->shake() > 0.3f;
    EXPECT_TRUE(shook) << chase->shake();
    EXPECT_GT(fx->sparks->particleCount(), 10);
    // Both die away.
    rt->StepSeconds(2);
    EXPECT_EQ(chase->shake(), 0.0f);
    EXPECT_EQ(fx->sparks->particleCount(), 0);
    EXPECT_EQ(fx->hardLandings, 1);  // rolling on gives no more
}

TEST_F(CarEffectsScene, AHandBrakeSlideLeavesMarksAndSmokeThatStayBehind) {
    EXPECT_EQ(fx->skidMarks->segmentCount(), 0);
    AutomationHooks::SetScriptedInput("handbrake", 1);
    AutomationHooks::SetScriptedInput("left", 1);
    rt->StepSeconds(1.0f);
    AutomationHooks::SetScriptedInput("left", 0);
    EXPECT_GT(fx->skidMarks->segmentCount(), 3);
    EXPECT_GT(fx->tyreSmoke->particleCount(), 5);
    // The marks are in the world: the mesh does not follow the car.
    const Mesh* m = fx->skidMarks->mesh();
    ASSERT_TRUE(m && !m->vertices.empty());
    const Vec3 first = m->vertices.front().position;
    AutomationHooks::SetScriptedInput("handbrake", 0);
    rt->StepSeconds(1.0f);
    EXPECT_EQ(m->vertices.front().position, first);
    EXPECT_GT(glm::distance(car->transform().position(), first), 5.0f);
}

TEST_F(CarEffectsScene, NitroFromItsButtonWidensTheView) {
    const Camera* lens = chase->gameObject().GetComponent<Camera>();
    ASSERT_TRUE(lens);
    const float before = lens->fieldOfView - chase->fieldOfView;  // no kick yet
    EXPECT_NEAR(before, 0.0f, 0.01f);
    AutomationHooks::SetScriptedInput("nitro", 1);
    rt->StepSeconds(0.6f);
    ASSERT_TRUE(CarManager::instance->isNitro);
    EXPECT_TRUE(chase->boosting());
    EXPECT_GT(lens->fieldOfView - chase->fieldOfView, chase->boostFovKick * 0.8f);
    AutomationHooks::SetScriptedInput("nitro", 0);
    rt->StepSeconds(2.0f);
    EXPECT_FALSE(chase->boosting());
    EXPECT_LT(lens->fieldOfView - chase->fieldOfView, 1.0f);
}

}  // namespace
}  // namespace st
