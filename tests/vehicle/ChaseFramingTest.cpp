// The chase camera's picture in the real gameplay scene, for every car: the car in the lower
// third with the road ahead above it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/LevelManager.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

class ChaseFraming : public test::TestWorld, public testing::WithParamInterface<int> {};

// Where a world point shows on the camera's picture, -1..1 up the screen (vertical field of view).
float ScreenHeight(const Transform& cam, float fovDegrees, const Vec3& p) {
    const Vec3 d = p - cam.position();
    const float ahead = glm::dot(d, cam.forward());
    return glm::dot(d, cam.up()) / ahead / std::tan(glm::radians(fovDegrees) * 0.5f);
}

TEST_P(ChaseFraming, TheCarSitsInTheLowerThirdWithTheRoadAheadAboveIt) {
    PrefStore::SetInt("Check", 1);
    PrefStore::SetInt("Mode", 1);
    PrefStore::SetInt("CurrentLevel", 1);
    PrefStore::SetInt("CurrentCar", GetParam());
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
    rt->StepFrames(2);
    CarManager* cm = CarManager::instance.get();
    ASSERT_TRUE(cm && cm->activePlayerVehicle);
    VehicleController* car = cm->activePlayerVehicle.get();
    AutomationHooks::SetScriptedInput("gas", 0.4f);
    rt->StepSeconds(8);  // past the countdown, rolling on the straight
    GameObject* camObj = rt->Find("DrivingCamera");
    ASSERT_TRUE(camObj && camObj->activeInHierarchy());
    const Camera* lens = camObj->GetComponent<Camera>();
    const Transform& cam = camObj->transform();
    const Transform& t = car->transform();
    const float middle = ScreenHeight(cam, lens->fieldOfView, t.TransformPoint(Vec3(0, 0.7f, 0)));
    EXPECT_LT(middle, -1.0f / 3) << "car " << GetParam() << " in the lower third";
    EXPECT_GT(middle, -0.9f);
    // The road 25 m ahead shows above the car's roof, not hidden behind it.
    const float roof = ScreenHeight(cam, lens->fieldOfView, t.TransformPoint(Vec3(0, 1.6f, 0)));
    const float ahead = ScreenHeight(cam, lens->fieldOfView, t.TransformPoint(Vec3(0, 0, 25)));
    EXPECT_GT(ahead, roof) << "car " << GetParam();
    EXPECT_LT(ahead, 1.0f);
}

std::string CarName(const testing::TestParamInfo<int>& info) { return "Car" + std::to_string(info.param); }
INSTANTIATE_TEST_SUITE_P(EveryCar, ChaseFraming, testing::Range(1, 11), CarName);

}  // namespace
}  // namespace st
