/*
 * Puts the level switcher, the chase camera and the speed boosters around one car and checks what
 * they do to it. BuildLevels wires up the scene and the next rt->Step lets GameManager choose a
 * level from the stored number, place the car and switch it on. The booster tests then call the
 * trigger handlers by hand, an enter followed by its exit, because a booster saves the car's
 * values on the way in and puts them back on the way out.
 */
#include <set>

#include "RaceWorld.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "race/CarUserControl.h"
#include "race/GameManager.h"
#include "race/SpeedBooster.h"
#include "race/VehicleCamera.h"

namespace st {
namespace {

// The level switcher, the race camera and the boosters around one car.
class RaceFrame : public test::RaceWorld {
protected:
    // GameManager is added before its lists are filled, so a test must not step until this has
    // returned. The level roots and the car start inactive, which lets a test see what the manager
    // switches on.
    void BuildLevels() {
        BuildTrack();
        GameObject* mgr = Make("GameManager");
        gm = mgr->AddComponent<GameManager>();
        for (int k = 0; k < 3; ++k) {
            GameObject* root = Make("Level" + std::to_string(k + 1));
            GameObject* start = Make("Start", root);
            // The starts lie 10 units apart along z, so the car's position alone tells which level
            // placed it.
            start->transform().SetPosition(Vec3(0, 0.1f, 10.0f * static_cast<float>(k)));
            root->SetActive(false);
            gm->Levels.push_back(root);
            GameObject* sp = Make("Spline" + std::to_string(k + 1), root);
            auto* s = sp->AddComponent<Spline>();
            s->points = {Vec3(0, 0, -20), Vec3(0, 0, 100), Vec3(0, 0, 300)};
            gm->LevelsSpline.push_back(s);
        }
        car = MakeCar("Player", "Player");
        // Off from the beginning, so a control found enabled later was turned on by LevelStart.
        car->gameObject().AddComponent<CarUserControl>()->SetEnabled(false);
        car->gameObject().SetActive(false);
        gm->Car = car;
        gm->_trackfollower = car->spline;
        gm->Levelnum = Make("Levelnum")->AddComponent<Text>();
    }
    GameManager* gm = nullptr;
    CarController* car = nullptr;
};

TEST_F(RaceFrame, TheSavedLevelPicksRootStartAndTrackAndAStoredLevelBeyondPlaysTheLast) {
    // The stored number is held to the range 0 to 2: 7 plays level 2, -3 plays level 0, and no
    // entry counts as 0.
    const struct {
        int saved;  // -1: absent
        int plays;
    } cases[] = {{-1, 0}, {1, 1}, {2, 2}, {7, 2}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        rt->NewScene("race");
        // Preferences outlast a scene, so without the reset the absent case could read a number
        // stored earlier.
        PrefStore::Current()->Reset();
        if (c.saved != -1) PrefStore::SetInt("level", c.saved);
        BuildLevels();
        rt->Step();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(gm->Levels[static_cast<size_t>(k)]->activeSelf(), k == c.plays);
        EXPECT_EQ(gm->Levelnum->text, "Level Number " + std::to_string(c.plays + 1));
        EXPECT_TRUE(car->gameObject().activeSelf());
        EXPECT_EQ(car->spline->spline.get(), gm->LevelsSpline[static_cast<size_t>(c.plays)].get());
        // Half a unit leaves room for the car to move during the step, yet is far less than the 10
        // between starts.
        EXPECT_NEAR(car->transform().position().z, 10.0f * static_cast<float>(c.plays), 0.5f);
        EXPECT_FALSE(car->gameObject().GetComponent<CarUserControl>()->enabled()) << "the race waits for LevelStart";
    }
    // Works on the scene left by the last case.
    gm->LevelStart();
    EXPECT_TRUE(car->gameObject().GetComponent<CarUserControl>()->enabled());
}

TEST_F(RaceFrame, LevelCompleteCountsOnAndNextLevelReloadsTheScene) {
    BuildLevels();
    rt->Step();
    gm->LevelComplete();
    // Nothing was stored, so level 0 was played and the number goes up to 1.
    EXPECT_EQ(PrefStore::GetInt("level", 0), 1);
    gm->NextLevel();
    // The reload is just requested here; the pending index shows that it is for the same scene.
    EXPECT_EQ(SceneManager::pendingBuildIndex(), SceneManager::GetActiveScene().buildIndex);
}

TEST_F(RaceFrame, TheCameraStaysFiveUnitsBehindTheLookPointAndResetsTheCarOnce) {
    BuildLevels();
    GameObject* cam = Make("RaceCamera");
    auto* vc = cam->AddComponent<VehicleCamera>();
    vc->target = &car->gameObject();
    // Two seconds let the camera settle behind the car before the distance is measured.
    rt->StepSeconds(2);
    EXPECT_EQ(vc->lineOfSightMask, 0);
    const Vec3 look = car->transform().position() + Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(cam->transform().position(), look), 5.0f, 1e-3f);
    EXPECT_LT(cam->transform().position().z, look.z) << "behind the car";
    EXPECT_GT(cam->transform().position().y, look.y) << "looking down at it";
    // A wall in the way does not pull the camera in with the mask at 0.
    GameObject* wall = Make("Wall");
    // The wall stands halfway between the look point and the camera, where a line-of-sight test
    // would hit it.
    wall->transform().SetPosition(look + Vec3(0, 1, -2.5f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(10, 10, 0.5f));
    rt->StepSeconds(0.2f);
    EXPECT_NEAR(glm::distance(cam->transform().position(), car->transform().position() + Vec3(0, 1, 0)), 5.0f, 1e-3f);

    car->transform().SetRotation(EulerToQuat(Vec3(0, 0, 170)));  // on its roof
    vc->RestCar();
    EXPECT_EQ(vc->restTime, 2.0f);
    EXPECT_NEAR(car->transform().eulerAngles().z, 0.0f, 1e-3f) << "turned upright";
    car->transform().SetRotation(EulerToQuat(Vec3(0, 0, 170)));
    // No time passes between the two calls, so the second comes while restTime is still at the 2
    // the first one left, and the car stays on its roof.
    vc->RestCar();
    EXPECT_NEAR(car->transform().eulerAngles().z, 170.0f, 1e-3f) << "the second reset does nothing";
}

class Boosters : public RaceFrame {
protected:
    SpeedBooster* Booster() {
        GameObject* b = Make("Booster");
        b->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return b->AddComponent<SpeedBooster>();
    }
    // The collider the handlers are given, standing in for the car's body touching the trigger.
    Collider& Body() { return *car->gameObject().GetComponent<BoxCollider>(); }
};

TEST_F(Boosters, EachKindSavesWhatItChangesAndRestoresItOnTheWayOut) {
    BuildLevels();
    rt->Step();
    Rigidbody* rb = car->gameObject().GetComponent<Rigidbody>();
    // These differ from the 70 and the zeros the boosters set, so a value that wasn't restored
    // can't pass for one that was.
    car->m_Topspeed = 33;
    car->OffsetXLimit = 3, car->OffsetXVar = 2, car->OffsetRotationVar = 6;

    SpeedBooster* top = Booster();
    top->_Maxspeed = 70;
    top->OnTriggerEnter(Body());
    EXPECT_EQ(car->m_Topspeed, 70.0f);
    top->OnTriggerExit(Body());
    EXPECT_EQ(car->m_Topspeed, 33.0f);

    SpeedBooster* lane = Booster();
    lane->YRotOff = true;
    lane->OnTriggerEnter(Body());
    // With the yaw factor at 0 a swipe adds 0 / mph * steering * 8.5 = 0 degrees, and the drift
    // factor of 0 stops sideways movement in the same way.
    EXPECT_EQ(car->OffsetXLimit + car->OffsetXVar + car->OffsetRotationVar, 0.0f);
    car->_grounded = true;
    car->OffsetX = 0;
    // 12 m/s is about 27 mph, above the 15 mph a swipe needs, and the car is grounded with full
    // steering. The zeroed factors are thus what keeps the yaw at 0.
    rb->SetVelocity(Vec3(0, 0, 12));
    car->Move(1, 0, 0, false);
    EXPECT_EQ(car->OffsetRotationY, 0.0f) << "no yaw builds inside";
    lane->OnTriggerExit(Body());
    EXPECT_EQ(car->OffsetXLimit, 3.0f);
    EXPECT_EQ(car->OffsetXVar, 2.0f);
    EXPECT_EQ(car->OffsetRotationVar, 6.0f);

    // Only the player's car counts.
    GameObject* other = Make("Other");
    other->tag = "AICar";
    auto* oc = other->AddComponent<BoxCollider>();
    top->OnTriggerEnter(*oc);
    EXPECT_EQ(car->m_Topspeed, 33.0f);
}

TEST_F(Boosters, TheUpBoosterLaunchesFromTheSavedDownForceEveryTime) {
    BuildLevels();
    rt->Step();
    Rigidbody* rb = car->gameObject().GetComponent<Rigidbody>();
    SpeedBooster* up = Booster();
    up->upBoost = true;
    up->_DownwardForce = 5;
    up->_UpwardForce = 10;
    // The second pass shows that the booster can be used again and still launches from the
    // down-force saved on entry.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        car->m_Downforce = 100;
        up->OnTriggerEnter(Body());
        EXPECT_EQ(car->m_Downforce, 5.0f);
        EXPECT_EQ(rb->mass(), 500.0f);
        // Starts from rest, so the upward speed read below comes from the impulse.
        rb->SetVelocity(Vec3(0));
        up->OnTriggerExit(Body());
        EXPECT_EQ(car->m_Downforce, 100.0f);
        EXPECT_EQ(rb->mass(), 200.0f);
        car->gameObject().GetComponent<CarUserControl>()->SetEnabled(false);
        rt->StepFrames(2);  // the impulse applies at the next physics step
        // 10 x 100 N s on 200 kg: 5 m/s up (the down-force inside would have given 0.25).
        EXPECT_GT(rb->velocity().y, 4.0f);
        // Leaves time to come down again: 5 m/s upwards is used up and fallen back in about a
        // second.
        rt->StepSeconds(2);
    }
}

TEST_F(Boosters, TheLoopTakesTheCarOffItsSplineOnceAndPutsItBackFurtherOn) {
    BuildLevels();
    rt->Step();
    Rigidbody* rb = car->gameObject().GetComponent<Rigidbody>();
    SplineFollower* f = car->spline.get();
    SpeedBooster* loop = Booster();
    loop->_360on = true;
    loop->_offsetpercent = 0.1f;
    f->SetPercent(0.2);
    loop->OnTriggerEnter(Body());
    EXPECT_FALSE(f->enabled());
    // The place on the track is noted on entry, since the follower is off while the car is in the
    // loop.
    EXPECT_EQ(loop->travelpercent, 0.2);
    EXPECT_EQ(rb->mass(), 100.0f);
    loop->OnTriggerExit(Body());
    EXPECT_TRUE(f->enabled());
    // The noted 0.2 plus _offsetpercent of 0.1. The tolerance absorbs the rounding of the float
    // 0.1f when it is added to a double.
    EXPECT_NEAR(f->percent(), 0.3, 1e-6);
    EXPECT_EQ(rb->mass(), 200.0f);
    EXPECT_FALSE(loop->gameObject().GetComponent<BoxCollider>()->enabled()) << "dead after one use";
}

}  // namespace
}  // namespace st
