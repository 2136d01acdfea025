// The chase camera: where it sits, how it follows, and the view widening with speed.
#include <cmath>

#include "VehicleFixture.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"

namespace st {
namespace {
using test::VehicleTest;

// A car on flat ground with a camera chasing it, already settled when a test begins. Positions are
// compared with Behind, which works out the resting place independently of the camera's own code.
class VehicleCameraTest : public VehicleTest {
protected:
    // Order matters: the ground has to be there before the car drops onto it, and the camera needs
    // the car as its target. The final second lets both the suspension and the camera's easing
    // come to rest.
    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        car = Car(Vec3(0, 0.1f, -400), 30);
        GameObject* go = Make("DrivingCamera");
        view = go->AddComponent<Camera>();
        cam = go->AddComponent<ChaseCamera>();
        cam->target = &car->transform();
        cam->playerCar = car;
        Seconds(1);
    }
    Vec3 CamPos() const { return cam->transform().position(); }
    // Where the camera should sit when settled: behind and above the car.
    Vec3 Behind(float distance, float height, float orbitDegrees = 0) const {
        // The heading is flattened, so a car pitched on its springs does not raise or lower the
        // expected place.
        Vec3 back = -car->transform().forward();
        back.y = 0;
        back = glm::normalize(back);
        const float a = orbitDegrees * 3.14159265f / 180.0f;
        // The orbit angle trades distance behind for height. With distance 8, height 3 and 30
        // degrees the camera sits 6.93 back and 3 + 4 = 7 up.
        return car->transform().position() + back * (distance * std::cos(a)) +
               Vec3(0, height + distance * std::sin(a), 0);
    }
    VehicleController* car = nullptr;
    Camera* view = nullptr;
    ChaseCamera* cam = nullptr;
};

TEST_F(VehicleCameraTest, SitsBehindAndAboveTheTargetLookingAtIt) {
    EXPECT_NEAR(glm::length(CamPos() - Behind(cam->distance, cam->height)), 0, 0.05f);
    // The camera aims at a point lookAtHeight above the car's origin, not at the origin itself. A
    // dot product of 1 means the two directions coincide.
    const Vec3 look = glm::normalize(car->transform().position() + Vec3(0, cam->lookAtHeight, 0) - CamPos());
    EXPECT_NEAR(glm::dot(cam->transform().forward(), look), 1, 1e-4f);
}

TEST_F(VehicleCameraTest, UsesChangedSettingsOnItsNextUpdateAndEasesToThem) {
    cam->distance = 8;
    cam->height = 3;
    cam->verticalOrbitAngle = 30;
    Steps(1);
    // The settings have already been overwritten, so the starting place is given in plain numbers.
    const float moved = glm::length(CamPos() - Behind(5.9f, 1.3f));
    EXPECT_GT(moved, 0.1f) << "it started moving on the next update";
    EXPECT_GT(glm::length(CamPos() - Behind(8, 3, 30)), 0.5f) << "but eases rather than jumps";
    Seconds(1.5f);
    EXPECT_NEAR(glm::length(CamPos() - Behind(8, 3, 30)), 0, 0.05f);
}

TEST_F(VehicleCameraTest, SwingsRoundBehindACarThatTurns) {
    // The car was set up with heading 30, so this is a quarter turn on the spot and the resting
    // place swings round with it.
    car->transform().SetRotation(EulerToQuat(Vec3(0, 120, 0)));
    Seconds(0.1f);
    // Behind uses the car's new heading, so a large gap shows that the camera is still on its way
    // round.
    EXPECT_GT(glm::length(CamPos() - Behind(cam->distance, cam->height)), 2.0f);
    Seconds(3);
    EXPECT_NEAR(glm::length(CamPos() - Behind(cam->distance, cam->height)), 0, 0.05f);
}

TEST_F(VehicleCameraTest, TheViewWidensWithSpeedFromTheMinimum) {
    EXPECT_NEAR(view->fieldOfView, cam->minimumFOV, 0.1f);
    // The view after about 3 s and after 6 s of full gas. The second must be wider again, so the
    // widening may not run out early.
    float at[2];
    for (int i = 0; i < 50 * 6; ++i) {
        // The gas is written before each step because a value written from outside holds for one
        // frame only.
        car->gasInput = 1;
        Steps(1);
        if (i == 50 * 3) at[0] = view->fieldOfView;
    }
    at[1] = view->fieldOfView;
    EXPECT_GT(at[0], cam->minimumFOV + 3);
    EXPECT_GT(at[1], at[0] + 3);
    EXPECT_LE(view->fieldOfView, cam->maximumFOV);
    // The game raises the minimum in the air: the view eases to it.
    cam->minimumFOV = 75;
    Seconds(2);
    EXPECT_NEAR(view->fieldOfView, 75, 0.5f);
    // The chase camera reports the same angle that it writes to the Camera component.
    EXPECT_EQ(cam->fieldOfView, view->fieldOfView);
}

TEST_F(VehicleCameraTest, StaysPutWhileDisabledAndSnapsBackWhenEnabled) {
    const Vec3 before = CamPos();
    cam->SetEnabled(false);
    car->transform().SetPosition(Vec3(50, 0.1f, -300));
    Seconds(0.5f);
    // Exact equality: while disabled, the camera must not creep at all, although its target has
    // moved far away.
    EXPECT_EQ(CamPos(), before);
    cam->SetEnabled(true);
    // A single step has to close the whole gap. This differs from changed settings, which are
    // eased in, and avoids a long sweep across the scene after a cut.
    Steps(1);
    EXPECT_NEAR(glm::length(CamPos() - Behind(cam->distance, cam->height)), 0, 0.05f);
}

TEST_F(VehicleCameraTest, PullsInFrontOfAWallBehindTheCar) {
    GameObject* wall = Make("Wall");
    Vec3 back = -car->transform().forward();
    back.y = 0;
    // The wall's centre is 3 m behind the car and turned with it. At 0.5 m thick, its near face is
    // 2.75 m away, well inside the camera's usual distance.
    wall->transform().SetPositionAndRotation(car->transform().position() + glm::normalize(back) * 3.0f,
                                             car->transform().rotation());
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(10, 10, 0.5f));
    Steps(2);
    const float away = glm::length(CamPos() - car->transform().position());
    EXPECT_LT(away, 3.0f);
    // The lower bound keeps the camera from ending up inside the car when it is pulled in.
    EXPECT_GT(away, 1.0f);
}

TEST_F(VehicleCameraTest, WithoutATargetItDoesNothing) {
    // The player's car is still set, so this shows that the target alone decides whether the
    // camera moves.
    cam->target = nullptr;
    const Vec3 before = CamPos();
    Seconds(0.5f);
    EXPECT_EQ(CamPos(), before);
}

}  // namespace
}  // namespace st
