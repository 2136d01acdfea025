/*
 * Drives a simulated car, or rolls a ball, into trigger volumes on a flat track and checks what
 * follows: coins counted, labels changed, objects switched on and off, nitro added, attempts
 * failed. The shared fixture wires the HUD objects to the managers and the car's reactions; a test
 * then places its volumes, steps once so new components start, and drives or waits before
 * checking. Timed effects are checked just before and just after their limit. Case tables that
 * need a new world call TearDown and SetUp inside the loop, so nothing carries over between cases.
 */
#include <memory>
#include <string>
#include <vector>

#include "../track/TrackWorld.h"
#include "platform/data/TemplateSet.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "vehicle/BoostFill.h"
#include "vehicle/Coin.h"
#include "vehicle/SpeedCamera.h"
#include "vehicle/carscollectioncolliderson.h"
#include "vehicle/coinsanimation.h"
#include "vehicle/goalscript.h"

namespace st {
namespace {

// The flat test track with the player's car (body and four wheels, each a collider reporting
// on its own), the coin label, the car's pick-up particles and the car's pickup reactions.
class Pickups : public test::TrackWorld {
protected:
    Text* coinsLabel = nullptr;
    ParticleSystem* sparkle = nullptr;
    // BuildPickups sets this, coinFlash and both canvases only for a car tagged "Player"; a test
    // using another tag must not touch them.
    coinsanimation* reactions = nullptr;
    GameObject* coinFlash = nullptr;
    GameObject* canvas1 = nullptr;
    GameObject* canvas2 = nullptr;
    Image* gauge = nullptr;
    Prefab nosEffect;

    // Needs to run before a test uses the label, particles or gauge, because Build creates the car
    // and the managers that these are attached to. The tag is passed on to the car, which lets a
    // test drive as something other than the player.
    void BuildPickups(const std::string& carTag = "Player") {
        Build(Vec3(0, 0.6f, 0), true, carTag);
        coinsLabel = Make("CoinsText")->AddComponent<Text>();
        lm->coinsCollectedText = coinsLabel;
        sparkle = Make("PickupSparkle")->AddComponent<ParticleSystem>();
        lm->coinsPickupParticle = &sparkle->gameObject();
        // The same image is handed to the reactions below, so a test that reads the gauge sees
        // what the car's pickup code wrote.
        gauge = cm->NosFillImage.get();

        // An in-memory template with a single named object stands in for the nitro effect. Its
        // name is what Live("NosBurst") counts later.
        auto set = std::make_shared<TemplateSet>();
        (*set)["NosBurst"] = TemplateSource{"NosBurst", {{"name", "NosBurst"}}, "test", "/templates/NosBurst"};
        auto data = std::make_shared<PrefabData>();
        data->set = set;
        // This points into the set, so the data also holds the shared pointer to the set;
        // otherwise the source would dangle once this method returns.
        data->source = &set->at("NosBurst");
        nosEffect.data = data;

        // Other cars get no reactions component and no HUD objects.
        if (carTag != "Player") return;
        coinFlash = Make("CoinFlash");
        canvas1 = Make("Canvas1");
        canvas2 = Make("Canvas2");
        reactions = car->gameObject().AddComponent<coinsanimation>();
        reactions->uicoinsanimation = coinFlash;
        reactions->canvas1 = canvas1;
        reactions->canvas2 = canvas2;
        reactions->NosFill = gauge;
        reactions->NosEffect = nosEffect;
        // One step lets the new component start, so tests begin with the flash object already
        // hidden.
        rt->Step();
    }

    GameObject* CoinAt(float z) {
        GameObject* c = Volume("Coin", Vec3(0, 1, z), Vec3(1.5f, 2, 0.5f));
        c->tag = "coin";
        c->AddComponent<Coin>();
        return c;
    }
    // Counts exact name matches that are not marked destroyed, since the scene's list can still
    // hold destroyed objects.
    int Live(const std::string& name) {
        int n = 0;
        for (auto& o : rt->activeScene().objects()) n += o->name == name && !o->destroyed();
        return n;
    }
    // Stops the car and lets time run (the level sets its own frame rate).
    void Wait(float seconds) {
        // Without the stop, the car would coast on during the wait and could reach the next
        // volume.
        body->SetVelocity(Vec3(0));
        rt->StepSeconds(seconds);
    }
};

TEST_F(Pickups, ACoinCountsOnceForTheWholeCarAndFlashesTheHudForHalfASecond) {
    BuildPickups();
    CoinAt(10);
    // Shares the coin's place and size and counts every entry. It proves that several colliders
    // really passed, so a coin count of 1 is not just the result of a single contact.
    auto* witness = Volume("Witness", Vec3(0, 1, 10), Vec3(1.5f, 2, 0.5f))->AddComponent<test::EnterCounter>();
    EXPECT_FALSE(coinFlash->activeSelf());  // hidden from the first frame
    rt->StepSeconds(1);  // let the particles run a while
    EXPECT_GT(sparkle->time(), 0.5f);

    ASSERT_TRUE(DriveUntil(8, [&] { return lm->coinsCollected > 0; }));
    EXPECT_EQ(coinsLabel->text, "1");
    EXPECT_TRUE(coinFlash->activeSelf());
    EXPECT_LT(sparkle->time(), 0.1f);  // switched off and on: a fresh burst
    // 0.4 s and then 0.6 s in total fall on either side of the half second.
    Wait(0.4f);
    EXPECT_TRUE(coinFlash->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(coinFlash->activeSelf());
    // Driving well past z 10 takes the whole car through the coin's spot, not just the collider
    // that touched it first.
    ASSERT_TRUE(DriveToZ(16));
    EXPECT_GT(witness->enters, 1);  // several colliders went through the same spot
    EXPECT_EQ(lm->coinsCollected, 1);
    EXPECT_EQ(Live("Coin"), 0);

    // A coin around the standing car: body and wheels all enter in the same physics step.
    Wait(0.5f);
    const Vec3 at = car->transform().position();
    GameObject* big = Volume("Coin", at, Vec3(4, 4, 7));
    big->AddComponent<Coin>();
    auto* all = Volume("Witness", at, Vec3(4, 4, 7))->AddComponent<test::EnterCounter>();
    rt->Step();
    rt->Step();
    // One body and four wheels make at least five entries, yet the count only goes from 1 to 2.
    EXPECT_GE(all->enters, 5);
    EXPECT_EQ(lm->coinsCollected, 2);
    EXPECT_EQ(Live("Coin"), 0);
}

TEST_F(Pickups, AnyCarTakesACoinButOnlyThePlayerTakesABundleOrTriggersACamera) {
    for (const char* tag : {"Player", "aicar", "Untagged"}) {
        SCOPED_TRACE(tag);
        // The test framework has already called SetUp once and will call TearDown once at the end,
        // so this order keeps the calls paired.
        TearDown();
        SetUp();
        BuildPickups(tag);
        CoinAt(6);
        auto* bundle = Volume("Bundle", Vec3(0, 1, 12))->AddComponent<carscollectioncolliderson>();
        GameObject* off = Make("Off");
        bundle->collideroff = off;
        GameObject* cam = Volume("SpeedCam", Vec3(0, 1, 18));
        cam->AddComponent<SpeedCamera>();
        GameObject* flash = Make("Flash", cam);
        // Hidden beforehand, so finding it active after the drive shows that the camera fired.
        flash->SetActive(false);
        rt->Step();
        ASSERT_TRUE(DriveToZ(25));
        const bool player = std::string(tag) == "Player";
        // The player gets 1 for the coin and 10 for the bundle, 11 in all; the other tags get only
        // the coin.
        EXPECT_EQ(lm->coinsCollected, player ? 11 : 1);
        EXPECT_EQ(off->activeSelf(), !player);
        EXPECT_EQ(flash->activeSelf(), player);
    }
}

TEST_F(Pickups, ABundleIsWorthTenPerPassAndSwapsTheSceneObjects) {
    BuildPickups();
    GameObject* g = Volume("Bundle", Vec3(0, 1, 10), Vec3(12, 4, 3));
    auto* witness = g->AddComponent<test::EnterCounter>();
    auto* bundle = g->AddComponent<carscollectioncolliderson>();
    std::vector<GameObject*> on;
    for (int i = 0; i < 4; ++i) {
        on.push_back(Make("On" + std::to_string(i)));
        on.back()->SetActive(false);
        bundle->collideron.emplace_back(on.back());
    }
    GameObject* off = Make("Off");
    GameObject* coinsOff = Make("CoinsOff");
    GameObject* plusTen = Make("PlusTen");
    plusTen->SetActive(false);
    bundle->collideroff = off;
    bundle->checointsoff = coinsOff;
    bundle->tenpointsaddanimaion = plusTen;
    rt->Step();

    ASSERT_TRUE(DriveUntil(8, [&] { return lm->coinsCollected > 0; }));
    EXPECT_TRUE(plusTen->activeSelf());
    // 0.9 s and then 1.1 s in total bracket a display time of one second.
    Wait(0.9f);
    EXPECT_TRUE(plusTen->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(plusTen->activeSelf());
    ASSERT_TRUE(DriveToZ(20));
    EXPECT_GT(witness->enters, 1);  // wheels and body arrived one after another
    EXPECT_EQ(lm->coinsCollected, 10);
    EXPECT_EQ(coinsLabel->text, "10");
    // Four objects are listed but only indices 0 to 2 are expected on; the fourth checks that the
    // bundle leaves it alone.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(on[i]->activeSelf(), i < 3) << i;
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(coinsOff->activeSelf());

    // The bundle does not switch itself off: driving back through it pays again.
    ASSERT_TRUE(DriveToZ(0, -8));
    EXPECT_EQ(lm->coinsCollected, 20);
}

TEST_F(Pickups, ABallRolledIntoTheGoalPaysFiveAndCelebratesForFourSeconds) {
    BuildPickups();
    GameObject* goal = Volume("Goal", Vec3(0, 1, 30), Vec3(6, 2, 2));
    goal->tag = "goal";
    // Lies between the ball at z 20 and the goal at z 30, so the ball crosses it first. Had it
    // paid, the loop below would have ended there.
    Volume("NotAGoal", Vec3(0, 1, 24), Vec3(6, 2, 2));
    GameObject* ball = Make("Ball");
    ball->transform().SetPosition(Vec3(0, 0.5f, 20));
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(5);
    ball->AddComponent<SphereCollider>();
    auto* gs = ball->AddComponent<goalscript>();
    GameObject* party = Make("GoalParty");
    GameObject* plusFive = Make("PlusFive");
    party->SetActive(false);
    plusFive->SetActive(false);
    gs->goalanimation = party;
    gs->fivepointsaddanimaion = plusFive;
    rt->Step();

    int steps = 0;
    while (lm->coinsCollected == 0 && steps++ < 200) {
        // Renews the forward speed each step so the ball does not slow down, but keeps its
        // vertical speed so that gravity still acts. The 200-step limit ends the loop if the goal
        // never pays.
        rb->SetVelocity(Vec3(0, rb->velocity().y, 6));
        rt->Step();
    }
    rb->SetVelocity(Vec3(0));
    // Keeps the ball where it is during the waits, so it cannot roll out and enter again.
    rb->SetIsKinematic(true);
    EXPECT_EQ(lm->coinsCollected, 5);  // the untagged volume on the way paid nothing
    EXPECT_EQ(coinsLabel->text, "5");
    EXPECT_TRUE(party->activeSelf());
    EXPECT_TRUE(plusFive->activeSelf());
    Wait(0.9f);
    EXPECT_TRUE(plusFive->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(plusFive->activeSelf());
    EXPECT_TRUE(party->activeSelf());
    // The waits now add up to 3.9 s, and the next one makes 4.1 s, on either side of the four
    // seconds.
    Wait(2.8f);
    EXPECT_TRUE(party->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(party->activeSelf());
    EXPECT_EQ(lm->coinsCollected, 5);
}

TEST_F(Pickups, RefillsFillTheGaugeAndAddReserveOncePerPickupWithOrWithoutCapsuleAndMesh) {
    BuildPickups();
    car->nitro = 0;
    GameObject* a = Make("Refill");
    a->tag = "refill";
    a->transform().SetPosition(Vec3(0, 1, 8));
    auto* capsule = a->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetDirection(0);
    capsule->SetHeight(6);
    auto* mesh = a->AddComponent<MeshRenderer>();
    GameObject* b = Volume("Refill", Vec3(0, 1, 14), Vec3(6, 2, 1));  // a plain box, no mesh
    b->tag = "refill";
    rt->Step();

    // Lowered first, so that a reading of 1 can only come from the refill.
    gauge->SetFillAmount(0.2f);
    ASSERT_TRUE(DriveUntil(8, [&] { return car->nitro > 0; }));
    EXPECT_EQ(gauge->fillAmount(), 1.0f);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(mesh->enabled());
    EXPECT_EQ(Live("NosBurst"), 1);
    gauge->SetFillAmount(0.5f);
    // The first refill brings nitro to 100, so going above that marks the second pickup.
    ASSERT_TRUE(DriveUntil(8, [&] { return car->nitro > 100; }));
    const float second = Time::time();
    EXPECT_EQ(gauge->fillAmount(), 1.0f);
    ASSERT_TRUE(DriveToZ(20));
    EXPECT_EQ(car->nitro, 200);  // each pickup once, though every collider of the car went in
    // Waits until 1.9 s after the second pickup, however long the drive to z 20 took. The further
    // 0.2 s then passes its two-second limit.
    rt->StepSeconds(second + 1.9f - Time::time());
    EXPECT_EQ(Live("NosBurst"), 1);  // the first one's two seconds are up, the second's not yet
    EXPECT_EQ(Live("Refill"), 1);
    Wait(0.2f);
    EXPECT_EQ(Live("Refill"), 0);
    EXPECT_EQ(Live("NosBurst"), 0);
}

TEST_F(Pickups, WaterRightsTheCarTwiceAndFailsTheThirdDipOnlyInTheFreeMode) {
    const struct {
        const char* name;
        int freeMode;  // -1: never set
        bool rule;
    } cases[] = {{"unset", -1, false}, {"levels", 0, false}, {"free", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BuildPickups();
        // The "unset" case skips this, which checks that a missing preference behaves like 0.
        if (c.freeMode >= 0) PrefStore::SetInt(keys::FreeMode, c.freeMode);
        GameObject* water = Volume("Water", Vec3(0, 0.5f, 40), Vec3(60, 1.2f, 60));
        water->tag = "Water";
        rt->Step();

        std::vector<int> resetAt;  // step at which each dip was forgiven
        int failedAt = -1, highest = 0;
        for (int step = 0; step < 600 && failedAt < 0; ++step) {
            const int before = reactions->a;
            // The condition is already true, so each call returns early and the loop can compare
            // the counters between short drives.
            DriveUntil(5, [] { return true; }, 1);
            if (reactions->a != before) resetAt.push_back(step);
            if (lm->failedCount > 0) failedAt = step;
            // The cast drops the fraction: a peak of 1.9 counts as 1 and passes the "below 2"
            // check, while reaching 4 needs a height of at least 4.0.
            highest = std::max(highest, static_cast<int>(car->transform().position().y));
        }
        if (!c.rule) {
            EXPECT_EQ(reactions->a, 0);
            EXPECT_EQ(lm->failedCount, 0);
            EXPECT_LT(highest, 2);  // never lifted out
            EXPECT_TRUE(canvas1->activeSelf());
            continue;
        }
        // Must be an ASSERT, because the lines below index both entries.
        ASSERT_EQ(resetAt.size(), 2u);
        // Each forgiven dip is its own fall into the water, not a second collider of one dip.
        EXPECT_GT(resetAt[1] - resetAt[0], 20);
        ASSERT_GT(failedAt, resetAt[1] + 20);
        EXPECT_EQ(lm->failedCount, 1);
        EXPECT_GE(highest, 4);
        EXPECT_FALSE(canvas1->activeSelf());
        EXPECT_FALSE(canvas2->activeSelf());
    }
}

TEST_F(Pickups, BoostFillAddsItsStepEachFrameWhateverTheFrameRateUpToTheCap) {
    const struct {
        float start, inc;
        int frameRate, frames;
        float want;
    } cases[] = {
        {0.5f, 0.01f, 50, 10, 0.6f},     // per frame, not per second...
        {0.5f, 0.01f, 25, 10, 0.6f},     // ...so the frame rate does not matter
        {0.95f, 0.03f, 50, 10, 1.0f},    // 0.98 is still at most 0.99: one more step, clamped to 1
        {0.985f, 0.004f, 50, 10, 0.993f}, // 0.989 steps once more to 0.993, then it stops
        {0.995f, 0.01f, 50, 10, 0.995f}, // above 0.99 nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.inc << " @" << c.frameRate);
        TearDown();
        SetUp();
        rt->SetTargetFrameRate(c.frameRate);
        auto* image = Make("Gauge")->AddComponent<Image>();
        auto* fill = Make("Fill")->AddComponent<BoostFill>();
        fill->FillInc = c.inc;
        fill->boostFillimage = image;
        rt->Step();  // Start
        // Set after the starting step, so that only the frames counted below add to it: 0.5 plus
        // ten times 0.01 gives 0.6.
        image->SetFillAmount(c.start);
        // Counts frames, not seconds: ten frames last 0.2 s at 50 per second and 0.4 s at 25, with
        // the same result expected.
        rt->StepFrames(c.frames);
        EXPECT_NEAR(image->fillAmount(), c.want, 1e-5f);
    }
}

TEST_F(Pickups, BoostFillStopsWithItsObjectAndReportsAMissingGauge) {
    auto* image = Make("Gauge")->AddComponent<Image>();
    auto* fill = Make("Fill")->AddComponent<BoostFill>();
    fill->FillInc = 0.1f;
    fill->boostFillimage = image;
    // Deliberately given no image, to provoke the log message checked below.
    Make("Broken")->AddComponent<BoostFill>();
    rt->Step();
    EXPECT_TRUE(Log::Contains("BoostFill on \"Broken\": no boostFillimage to fill"));
    image->SetFillAmount(0.2f);
    fill->gameObject().SetActive(false);
    rt->StepFrames(5);
    EXPECT_EQ(image->fillAmount(), 0.2f);
    fill->gameObject().SetActive(true);
    // A single frame after switching back on adds one step, 0.2 to 0.3, so the five inactive
    // frames were not made up for.
    rt->StepFrames(1);
    EXPECT_NEAR(image->fillAmount(), 0.3f, 1e-6f);
}

TEST_F(Pickups, CoinsWithoutALevelManagerAreReportedNotCounted) {
    // Calls Build directly, because BuildPickups writes through the manager pointers, which this
    // world does not have.
    Build(Vec3(0, 0.6f, 0), /*withManagers=*/false);
    CoinAt(6);
    rt->Step();
    ASSERT_TRUE(DriveToZ(10));
    EXPECT_TRUE(Log::Contains("\"Coin\": no LevelManager in the scene; 1 coin(s) not counted"));
    // The coin disappears even though nobody could count it.
    EXPECT_EQ(Live("Coin"), 0);
}

}  // namespace
}  // namespace st
