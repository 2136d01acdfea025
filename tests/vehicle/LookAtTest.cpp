// The finish camera's aim: it takes the player's car from the level controller and keeps
// facing it wherever it goes, but only while switched on.
#include "vehicle/LookAt.h"

#include "../track/TrackWorld.h"

namespace st {
namespace {

class FinishCameraAim : public test::TrackWorld {
protected:
    LookAt* look = nullptr;

    void AddFinishCamera(bool enabled) {
        GameObject* cam = Make("FinishCamera");
        cam->transform().SetPosition(Vec3(6, 5, 20));
        cam->SetActive(false);
        look = cam->AddComponent<LookAt>();
        look->SetEnabled(enabled);
        cam->SetActive(true);
        rt->Step();
    }
    float AimError() const {
        const Vec3 to = glm::normalize(car->transform().position() - look->transform().position());
        return glm::degrees(std::acos(std::clamp(glm::dot(to, look->transform().forward()), -1.0f, 1.0f)));
    }
};

TEST_F(FinishCameraAim, KeepsFacingThePlayersCar) {
    Build();
    AddFinishCamera(true);
    EXPECT_EQ(look->target.get(), &car->transform());
    EXPECT_EQ(LookAt::instance.get(), look);
    EXPECT_LT(AimError(), 0.01f);
    DriveToZ(30);  // past the camera: it turns round after the car
    EXPECT_LT(AimError(), 1.0f);
    EXPECT_NEAR(look->transform().right().y, 0, 1e-4f);  // aimed with the world's up: no roll
}

TEST_F(FinishCameraAim, SwitchedOffItHoldsStillUntilTheLevelIsCleared) {
    Build();
    AddFinishCamera(false);
    const Quat before = look->transform().rotation();
    DriveToZ(10);
    EXPECT_EQ(look->transform().rotation(), before);
    lm->LevelClear();
    rt->Step();
    EXPECT_TRUE(look->enabled());
    EXPECT_LT(AimError(), 0.01f);
}

TEST_F(FinishCameraAim, WithoutALevelControllerItKeepsItsOwnTarget) {
    Build(Vec3(0, 0.6f, 0), false);
    GameObject* post = Make("Post");
    post->transform().SetPosition(Vec3(-10, 0, 20));
    GameObject* cam = Make("FinishCamera");
    cam->SetActive(false);
    look = cam->AddComponent<LookAt>();
    look->target = &post->transform();
    cam->SetActive(true);
    rt->Step();
    EXPECT_EQ(Log::Count("no LevelManager in the scene"), 1u);
    EXPECT_EQ(look->target.get(), &post->transform());
    EXPECT_NEAR(glm::dot(look->transform().forward(), glm::normalize(Vec3(-10, 0, 20))), 1, 1e-4f);
    // A target that goes away leaves the camera where it points.
    rt->Destroy(post);
    rt->StepFrames(2);
    EXPECT_FALSE(look->target);
}

}  // namespace
}  // namespace st
