/*
 * Builds a small playable scene around the level managers, so tests can end a level and watch
 * every object it touches. Build resets the scene, writes the mode and level preferences, creates
 * the objects and hands them to the managers while those are still inactive, then wakes them and
 * steps one frame. The fixture keeps plain pointers into the current scene, which another Build
 * replaces. The ad manager is the exception: it is booted once per test and carried over. Small
 * helpers at the end read coins, events and ad counts, and compare positions and rotations.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "audio_env/SoundManager.h"
#include "level/AnimationsManager.h"
#include "level/LevelManager.h"
#include "level/RiveManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsWorld.h"
#include "shell/PrefKeys.h"
#include "track/CheckPointManager.h"
#include "vehicle/CarManager.h"
#include "vehicle/LookAt.h"

namespace st::test {

// A gameplay scene in miniature for the end of a level: the managers, the player's car on
// the ground, per-level finish points (car, dancer and camera spots) and finish cameras for
// both level modes, the clear panel with its presenter, the failure animation and panel, the
// revive prompt with its countdown, a checkpoint's revive point and, when asked, the ad
// manager with every slot loaded and analytics ready.
class OutcomeWorld : public AdsWorld {
protected:
    // Tests name just the fields they care about and leave the rest at these defaults.
    struct Options {
        int mode = 1;  // GameMode
        // Counted from 1, and written to the current level preference of all three modes.
        int level = 3;
        // Once a Build has booted the ad manager it stays for the rest of the test, even if a
        // later Build leaves this false.
        bool ads = false;
        bool checkpointManager = true;
        // Gives the manager a revive point, so it has no effect when checkpointManager is false.
        bool checkpointPassed = true;
        // How many ordinary levels and how many hard ones are made. It must be at least 1, because
        // the LookAt goes on the first finish camera.
        int levelCount = 8;
    };

    LevelManager* lm = nullptr;
    CarManager* cm = nullptr;
    CheckPointManager* cpm = nullptr;
    AnimationsManager* anim = nullptr;
    RiveManager* rive = nullptr;
    VehicleController* car = nullptr;
    // Also tells Build whether the ads are already booted.
    AdsManager* adsManager = nullptr;
    LookAt* look = nullptr;
    GameObject *music = nullptr, *audio = nullptr, *gamePlay = nullptr, *driving = nullptr;
    GameObject *clearPanel = nullptr, *noThanks = nullptr, *celebration = nullptr;
    GameObject *failedAnimation = nullptr, *failedPanel = nullptr, *prompt = nullptr, *skipButton = nullptr;
    GameObject *confetti = nullptr, *dancer = nullptr, *revivePoint = nullptr;
    RectTransform *frame = nullptr, *content = nullptr;
    Image* black = nullptr;
    Image* ring = nullptr;
    Text* seconds = nullptr;
    // Index 0 belongs to level 1, and a finish and its camera share the same index.
    std::vector<GameObject*> finishes, finishCameras, hardFinishes, hardFinishCameras;

    static constexpr float kStartAnchorY = 1400;  // the clear panel waits off-screen

    void SetUp() override {
        AdsWorld::SetUp();
        // The timing checks count on frames of 1/60 s.
        rt->SetTargetFrameRate(60);
        // A static that outlives the scene, so it is cleared before and after a test to keep one
        // test's value out of the next.
        VehicleController::canReverse = nullptr;
    }
    void TearDown() override {
        VehicleController::canReverse = nullptr;
        AdsWorld::TearDown();
    }

    // The ad manager from the loader scene, every slot loaded, analytics ready; it survives
    // into the gameplay scenes Build makes.
    void BootAds() {
        adsManager = Boot();
        LoadAllSlots(2, 2, 3);
        // The check is completed from another thread, and the join makes sure that call has
        // returned before Build goes on.
        std::thread([&] { analytics->CompleteCheck(DependencyStatus::Available); }).join();
    }

    void Build(const Options& o) {
        // Has to come before the new scene, as the ad manager is made in the loader scene and
        // carried over from there.
        if (o.ads && !adsManager) BootAds();
        rt->NewScene("levels", 2);
        // MakeLevel appends to these lists, so entries pointing into the previous scene must go
        // first.
        finishes.clear();
        finishCameras.clear();
        hardFinishes.clear();
        hardFinishCameras.clear();
        // The managers read these when they wake, so they are written before anything is built.
        PrefStore::SetInt(keys::Mode, o.mode);
        PrefStore::SetInt(keys::CurrentLevel, o.level);
        PrefStore::SetInt(keys::DifficultCurrentLevel, o.level);
        PrefStore::SetInt(keys::MultiplayerCurrentLevel, o.level);

        GameObject* managers = Make("Managers");
        managers->SetActive(false);  // fields first, then wake, as a scene load does
        music = Make("Music");
        audio = Make("LevelAudio");
        GameObject* ground = Make("Ground");
        // A box one unit high centred at -0.5 puts the surface at y = 0.
        ground->transform().SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(1000, 1, 1000));
        car = Car();

        GameObject* canvas = Make("Canvas");
        black = Make("BlackFade", canvas)->AddComponent<Image>();
        black->SetAlpha(0);
        gamePlay = Make("GamePlay", canvas);
        driving = Make("DrivingControls", canvas);
        skipButton = Make("Skip", canvas);
        clearPanel = Make("LevelClear", canvas);
        clearPanel->SetActive(false);
        frame = Make("Frame", clearPanel)->AddComponent<RectTransform>();
        content = Make("Content", clearPanel)->AddComponent<RectTransform>();
        // Frame and content wait on opposite sides, one up and one down, and both slide to zero.
        frame->anchoredPosition = {0, kStartAnchorY};
        content->anchoredPosition = {0, -kStartAnchorY};
        noThanks = Make("NoThanks", clearPanel);
        noThanks->SetActive(false);
        celebration = Make("Celebration", canvas);
        celebration->SetActive(false);
        failedAnimation = Make("FailedAnimation", canvas);
        failedAnimation->SetActive(false);
        failedPanel = Make("LevelFailed", canvas);
        failedPanel->SetActive(false);
        prompt = Make("RevivePrompt", canvas);
        ring = Make("Ring", prompt)->AddComponent<Image>();
        seconds = Make("Seconds", prompt)->AddComponent<Text>();
        rive = prompt->AddComponent<RiveManager>();
        // The countdown figures in the tests are worked out from these 5 seconds.
        rive->totalSec = 5;
        rive->waitText = seconds;
        rive->FillAmount = ring;
        rive->RevivePrompt = prompt;
        prompt->SetActive(false);
        confetti = Make("Confetti");
        confetti->SetActive(false);
        dancer = Make("Dancer");
        dancer->SetActive(false);

        GameObject* roots = Make("Levels");
        for (int i = 1; i <= o.levelCount; ++i) {
            // The sign keeps the two sets apart: Level2 ends at x = 20 and Hard2 at x = -20, so a
            // finish taken from the wrong list is noticed.
            MakeLevel(roots, "Level" + std::to_string(i), float(i), finishes, finishCameras);
            MakeLevel(roots, "Hard" + std::to_string(i), float(-i), hardFinishes, hardFinishCameras);
        }
        // Only the first ordinary camera has one. It starts disabled so that a test can see the
        // clear switch it on.
        look = finishCameras[0]->AddComponent<LookAt>();
        look->SetEnabled(false);
        revivePoint = Make("Checkpoint");
        // Away from the car's start and turned by 90 degrees, so a respawn has to set both
        // position and rotation to pass.
        revivePoint->transform().SetPositionAndRotation(Vec3(4, 0.6f, 60), EulerToQuat(Vec3(0, 90, 0)));

        managers->AddComponent<SoundManager>()->music = music;
        cm = managers->AddComponent<CarManager>();
        cm->activePlayerVehicles = {car};
        lm = managers->AddComponent<LevelManager>();
        if (o.checkpointManager) {
            cpm = managers->AddComponent<CheckPointManager>();
            if (o.checkpointPassed) cpm->revivePosition = &revivePoint->transform();
        } else {
            // Reset because an earlier Build in the same test may have left a pointer into a scene
            // that is gone.
            cpm = nullptr;
        }
        anim = managers->AddComponent<AnimationsManager>();
        anim->levelClearPanel = frame;
        anim->levelClearContent = content;
        anim->newaddeduianimation = celebration;
        anim->NoThanks = noThanks;

        for (int i = 0; i < o.levelCount; ++i) {
            // The lists count from 0 and the names from 1, so entry 0 is Level1.
            lm->levels.push_back(rt->Find("Levels/Level" + std::to_string(i + 1)));
            lm->dlevels.push_back(rt->Find("Levels/Hard" + std::to_string(i + 1)));
        }
        for (auto* f : finishes) lm->endPoints.push_back(f);
        for (auto* c : finishCameras) lm->endPointCameras.push_back(c);
        for (auto* f : hardFinishes) lm->dendPoints.push_back(f);
        for (auto* c : hardFinishCameras) lm->dendPointCameras.push_back(c);
        lm->isOpenWorld = o.mode == 4;
        lm->AllAudioSource = audio;
        lm->blackFade = black;
        lm->gamePlayPanel = gamePlay;
        lm->DrivingCanvas = driving;
        lm->LevelClearPanel = clearPanel;
        lm->LevelFailedPanel = failedPanel;
        lm->RevivePrompt = prompt;
        lm->levelfailedanimation = failedAnimation;
        lm->myskipbtn = skipButton;
        lm->ConfettiParticles = confetti;
        lm->dancingCharacter = &dancer->transform();
        lm->CoinsCollected = Make("CoinsLine", canvas)->AddComponent<Text>();
        lm->Airtimebonustext = Make("AirLine", canvas)->AddComponent<Text>();
        lm->totalcoinsearned = Make("TotalLine", canvas)->AddComponent<Text>();
        lm->Reward3xButton = Make("Triple", canvas)->AddComponent<Button>();
        // From here the managers run with every reference in place, and the one frame after it
        // lets them finish starting.
        managers->SetActive(true);
        rt->Step();
        // Confirms that the manager picked up this car; without it the position checks would mean
        // nothing.
        ASSERT_EQ(lm->PlayerTransform.get(), &car->transform());
        // Wake activates the confetti; the scene's own start shows it off again.
        confetti->SetActive(false);
    }

    // A level root with its finish point (children: car spot, dancer spot, camera spot) and a
    // finish camera, placed apart by `k` so the spots of different levels differ.
    void MakeLevel(GameObject* roots, const std::string& name, float k, std::vector<GameObject*>& ends,
                   std::vector<GameObject*>& cams) {
        GameObject* root = Make(name, roots);
        root->SetActive(false);
        // Made outside the level root, which is inactive and would hide the finish with it.
        GameObject* end = Make(name + "Finish");
        end->transform().SetPosition(Vec3(10 * k, 0, 200));
        // The order of the three spots matters, because tests fetch them by child index: 0 car, 1
        // dancer, 2 camera.
        Make("CarSpot", end)->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
        GameObject* d = Make("DancerSpot", end);
        d->transform().SetLocalPosition(Vec3(3, 0, 2));
        d->transform().SetLocalRotation(EulerToQuat(Vec3(0, 180, 0)));
        GameObject* c = Make("CameraSpot", end);
        c->transform().SetLocalPosition(Vec3(-4, 3, -8));
        c->transform().SetLocalRotation(EulerToQuat(Vec3(10, 30, 0)));
        GameObject* cam = Make(name + "FinishCamera");
        cam->transform().SetPosition(Vec3(10 * k, 30, 150));
        // Different from the 60 that the celebration sets, so the change can be seen.
        cam->AddComponent<Camera>()->fieldOfView = 35;
        cam->SetActive(false);
        ends.push_back(end);
        cams.push_back(cam);
    }

    // The game's car shape on four wheels.
    VehicleController* Car() {
        GameObject* c = Make("Car");
        c->transform().SetPosition(Vec3(0, 0.6f, 0));
        auto* rb = c->AddComponent<Rigidbody>();
        rb->SetMass(1300);
        rb->SetCenterOfMass(Vec3(0, 0.35f, 0));
        auto* shell = c->AddComponent<BoxCollider>();
        shell->SetSize(Vec3(1.8f, 0.6f, 4.0f));
        shell->SetCenter(Vec3(0, 0.55f, 0));
        const char* names[] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Make(names[i], c);
            // Odd indices go to the right and the first two to the front: FL is at (-0.8, 0.5,
            // 1.35) and RR at (0.8, 0.5, -1.35).
            w->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0.5f, i < 2 ? 1.35f : -1.35f));
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.25f);
        }
        // Added last, when the body and the four wheels are already there.
        return c->AddComponent<VehicleController>();
    }

    Rigidbody* Body() const { return car->body(); }
    // A balance that was never written reads as 1, so differences stay right on a fresh store.
    int Coins() const { return PrefStore::GetInt(keys::Coins, 1); }
    long Count(const std::string& event) const {
        // Matches the whole event name, not a prefix.
        auto e = analytics->events();
        return std::count(e.begin(), e.end(), event);
    }
    std::vector<std::string> EventsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : analytics->events())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // What the game did with every ad of a kind made so far (reloaded slots included).
    int Sum(AdFormat f, const std::string& unitPrefix, int TestAd::*what) const {
        // The member pointer chooses which counter to add up, so shows and hides share one loop.
        // The result is a running total for the test.
        int n = 0;
        for (auto& ad : net->ads())
            if (ad->format == f && ad->unitId.rfind(unitPrefix, 0) == 0) n += (*ad).*what;
        return n;
    }
    int InterstitialShows() const { return Sum(AdFormat::Interstitial, "inter-", &TestAd::shows); }
    int RectShows() const { return Sum(AdFormat::Banner, "rect-", &TestAd::shows); }
    int RectHides() const { return Sum(AdFormat::Banner, "rect-", &TestAd::hides); }
    // The latest rewarded video loads, plays and pays; the payment reaches the game next frame.
    void VideoPays() {
        // The first frame lets the loaded video start, and the second delivers the payment to the
        // game.
        auto ad = Rewarded();
        ASSERT_TRUE(ad);
        ad->Loaded();
        rt->Step();
        ad->EarnedReward();
        ad->Closed();
        rt->Step();
    }
    static bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::length(a - b) < eps; }
    // The sign is dropped because q and -q are the same rotation. A limit of 0.9999 allows a
    // difference of about 1.6 degrees.
    static bool Same(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }
};

}  // namespace st::test
