// The fly-in shot: whatever enters the volume starts it, it zooms in and out, glides back to
// the chase camera and hands over, and it plays once.
#include "vehicle/CinematicCamera.h"

#include <algorithm>
#include <cmath>

#include "../track/TrackWorld.h"
#include "platform/render/Camera.h"
#include "platform/tween/Easing.h"

namespace st {
namespace {

// Counts every collider that enters the volume, whatever it is.
class Arrivals : public Component {
public:
    std::vector<std::string> names;
    void OnTriggerEnter(Collider& other) override { names.push_back(other.gameObject().name); }
    bool wantsFrameCalls() const override { return false; }
};

class CinematicShot : public test::TrackWorld {
protected:
    static constexpr float kTimeToLand = 2;
    GameObject* driving = nullptr;
    Camera* lens = nullptr;
    Ref<CinematicCamera> shot;
    Arrivals* arrivals = nullptr;

    void Setup(const std::string& carTag) {
        Build(Vec3(0, 0.6f, 0), true, carTag);
        driving = Make("DrivingCamera");
        driving->transform().SetPosition(Vec3(0, 3, -6));
        driving->AddComponent<Camera>();
        lm->DrivingCamera = driving;
        GameObject* cine = Make("FlyInCamera");
        cine->transform().SetPosition(Vec3(0, 10, 30));
        lens = cine->AddComponent<Camera>();
        lens->fieldOfView = 40;
        GameObject* volume = Volume("FlyInTrigger", Vec3(0, 2, 8));
        volume->SetActive(false);
        shot = volume->AddComponent<CinematicCamera>();
        shot->timeToLand = kTimeToLand;
        shot->Camera = cine;
        arrivals = volume->AddComponent<Arrivals>();
        volume->SetActive(true);
        rt->Step();
    }
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            rt->Step();
            if (done()) return true;
        }
        return false;
    }
    // A crate dropped into the volume while the shot runs.
    void DropCrate() {
        GameObject* crate = Make("Crate");
        crate->transform().SetPosition(Vec3(-4, 6, 8));
        crate->AddComponent<Rigidbody>()->SetMass(50);
        crate->AddComponent<BoxCollider>()->SetSize(Vec3(1, 1, 1));
    }
};

TEST_F(CinematicShot, AnyColliderStartsTheShotAndItPlaysOnce) {
    for (const char* tag : {"Player", "AICar", "Untagged"}) {
        SCOPED_TRACE(tag);
        rt->NewScene("flyin");
        Setup(tag);
        GameObject* cine = &lens->gameObject();
        EXPECT_FALSE(cine->activeSelf());  // hidden until the shot
        EXPECT_TRUE(driving->activeSelf());

        // Drive in: the car's colliders arrive one after another; the first starts the shot.
        ASSERT_TRUE(DriveUntil(12, [&] { return cine->activeSelf(); }, 3));
        EXPECT_FALSE(driving->activeSelf());
        const float t0 = Time::time();
        body->SetVelocity(Vec3(0));
        // Follow the zoom frame by frame; a crate dropped in during it restarts nothing.
        float lowest = lens->fieldOfView, lowestAt = 0, halfWayOutSeen = 0;
        bool dropped = false;
        while (!shot->followDriving && Time::time() - t0 < kTimeToLand * 1.5f) {
            rt->Step();
            const float t = Time::time() - t0;
            if (!dropped && t >= kTimeToLand / 4) {
                DropCrate();
                dropped = true;
            }
            if (lens->fieldOfView < lowest) {
                lowest = lens->fieldOfView;
                lowestAt = t;
            }
            if (halfWayOutSeen == 0 && t >= kTimeToLand * 3 / 4 - 1e-4f) halfWayOutSeen = lens->fieldOfView;
            if (!shot->followDriving) {
                EXPECT_TRUE(cine->activeSelf());
            }
        }
        EXPECT_NE(std::find(arrivals->names.begin(), arrivals->names.end(), "Crate"), arrivals->names.end());
        EXPECT_NEAR(lowest, CinematicCamera::kZoomInFov, 0.01f);
        EXPECT_NEAR(lowestAt, kTimeToLand / 2, 0.04f);
        const float halfWayOut = CinematicCamera::kZoomInFov +
                                 (CinematicCamera::kZoomOutFov - CinematicCamera::kZoomInFov) * Easing::Evaluate(Ease::OutQuad, 0.5f);
        EXPECT_NEAR(halfWayOutSeen, halfWayOut, 1.5f);

        // Zoomed out, it glides to the chase camera and hands back within a few frames.
        ASSERT_TRUE(shot->followDriving);
        EXPECT_NEAR(Time::time() - t0, kTimeToLand, 0.04f);
        EXPECT_NEAR(lens->fieldOfView, CinematicCamera::kZoomOutFov, 1e-3f);
        ASSERT_TRUE(StepUntil([&] { return !shot; }, 0.5f));
        EXPECT_LT(glm::distance(cine->transform().position(), driving->transform().position()),
                  CinematicCamera::kHandBackDistance);
        EXPECT_FALSE(cine->activeSelf());
        EXPECT_TRUE(driving->activeSelf());

        // The trigger is gone: driving through its place again changes nothing.
        DriveToZ(20);
        EXPECT_FALSE(cine->activeSelf());
        EXPECT_TRUE(driving->activeSelf());
    }
}

// The zoom narrows the view to 10 degrees: the shot keeps aiming at the car as it drives on, so
// the car stays in the middle of the picture from the start of the shot to the hand-back.
TEST_F(CinematicShot, TheCarStaysInViewAllThroughTheShot) {
    Setup("Player");
    lm->PlayerTransform = &body->transform();
    GameObject* cine = &lens->gameObject();
    ASSERT_TRUE(DriveUntil(12, [&] { return cine->activeSelf(); }, 3));
    int frames = 0;
    while (shot && cine->activeSelf() && frames < 600) {
        body->SetVelocity(Vec3(0, 0, 12));  // on down the road
        rt->Step();
        ++frames;
        if (!cine->activeSelf()) break;
        const Vec3 toCar = body->transform().position() + Vec3(0, CinematicCamera::kAimHeight, 0) -
                           cine->transform().position();
        const float off = glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(toCar), cine->transform().forward()), -1.0f, 1.0f)));
        ASSERT_LT(off, lens->fieldOfView * 0.25f) << "frame " << frames << " of the shot, fov " << lens->fieldOfView;
    }
    EXPECT_GT(frames, 60);
}

TEST_F(CinematicShot, MissingCamerasAreReportedAndTheShotStillEnds) {
    // No cinematic camera: nothing happens when the car passes, once said.
    Setup("Player");
    Ref<GameObject> volume = &shot->gameObject();
    shot->Camera = nullptr;
    Log::ClearMemory();
    volume->SetActive(false);
    GameObject* bare = Make("Bare");
    bare->SetActive(false);
    bare->AddComponent<CinematicCamera>();
    bare->SetActive(true);
    rt->Step();
    EXPECT_EQ(Log::Count("no Camera object set"), 1u);
    rt->Destroy(bare);

    // A camera object without a camera component, and no chase camera to go back to: the shot
    // skips the zoom and ends at once.
    GameObject* plain = Make("PlainObject");
    shot->Camera = plain;
    lm->DrivingCamera = nullptr;
    volume->SetActive(true);
    ASSERT_TRUE(DriveUntil(12, [&] { return !shot; }, 3));
    EXPECT_EQ(Log::Count("has no Camera component"), 1u);
    EXPECT_EQ(Log::Count("no driving camera to glide back to"), 1u);
    EXPECT_FALSE(plain->activeSelf());
}

}  // namespace
}  // namespace st
