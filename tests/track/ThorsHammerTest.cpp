#include "track/ThorsHammer.h"

#include "HazardWorld.h"
#include "track/hammersound.h"
#include "track/stophammersound.h"

namespace st {
namespace {

class HammerGate : public test::HazardWorld {
protected:
    ThorsHammer* hammer = nullptr;
    Transform* head = nullptr;
    test::EnableCounter* smoke = nullptr;
    hammersound* zone = nullptr;

    // A hammer over the road at z = 30 with its sound zone at z = 12 and its stop zone at z = 45.
    void BuildGate(float period) {
        Build();
        AddSoundManager();
        GameObject* root = Make("HammerGate");
        root->SetActive(false);
        root->transform().SetPosition(Vec3(0, 0, 30));
        head = &Make("Head", root)->transform();
        GameObject* smokeObj = Make("Smoke", root);
        smoke = smokeObj->AddComponent<test::EnableCounter>();
        zone = Volume("SoundZone", Vec3(0, 1, 12))->AddComponent<hammersound>();
        auto* stop = Volume("StopZone", Vec3(0, 1, 45))->AddComponent<stophammersound>();
        stop->hammersoundobj = zone;
        hammer = root->AddComponent<ThorsHammer>();
        hammer->time = period;
        hammer->obj1 = zone;
        root->SetActive(true);
    }
    // Slams heard while the car holds still at `z` for `seconds` (an effect starting is one slam).
    int HeardWhileHoldingAt(float z, float seconds) {
        EXPECT_TRUE(DriveToZ(z));
        int heard = 0, before = fx->voices();
        DriveUntil(0, [&] {
            const int now = fx->voices();
            heard += now > before;
            before = now;
            return false;
        }, seconds);
        return heard;
    }
};

TEST_F(HammerGate, OneCycleAtTimeOneIsTwoSecondsWindUpAQuarterSlamAndHalfASecondRest) {
    BuildGate(1);
    rt->Step();
    ASSERT_EQ(hammer->cycles(), 1);
    ASSERT_EQ(hammer->Hammer.get(), head);
    const float start = Time::time();
    float lowest = 0, lowestAt = 0, smokeAt = -1, secondCycleAt = -1;
    const int smokeBefore = smoke->enables;
    while (Time::time() - start < 3.0f) {
        rt->Step();
        const float t = Time::time() - start, x = head->localPosition().x;
        if (x < lowest) lowest = x, lowestAt = t;
        if (smokeAt < 0 && smoke->enables > smokeBefore) smokeAt = t;
        if (secondCycleAt < 0 && hammer->cycles() == 2) secondCycleAt = t;
    }
    EXPECT_NEAR(lowest, -10, 1e-3);
    EXPECT_NEAR(lowestAt, 2.0f, 0.021f);
    EXPECT_NEAR(smokeAt, 2.25f, 0.021f) << "the smoke restarts when the head is back at 0";
    EXPECT_EQ(smoke->enables, smokeBefore + 1);
    EXPECT_NEAR(secondCycleAt, 2.75f, 0.021f);
    EXPECT_NEAR(head->localPosition().x, -10.0f * (1 - (1 - 0.25f / 2) * (1 - 0.25f / 2)), 0.2f)
        << "0.25 s into the next wind-up (out-quad)";
}

// A driver timing its pass asks where the head will be: the answer made 0.6 s (and 2 s, most
// of a cycle) ahead is where the head then is, through several cycles, slams included.
TEST_F(HammerGate, SaysWhereTheHeadWillBe) {
    BuildGate(0.8f);
    rt->Step();
    std::vector<std::pair<float, float>> due;  // (time, predicted x)
    float worst = 0;
    const float start = Time::time();
    while (Time::time() - start < 8.0f) {
        for (float ahead : {0.6f, 2.0f}) due.push_back({Time::time() + ahead, hammer->HeadXIn(ahead)});
        rt->Step();
        for (auto it = due.begin(); it != due.end();)
            if (std::fabs(it->first - Time::time()) < 1e-4f) {
                worst = std::max(worst, std::fabs(it->second - head->localPosition().x));
                it = due.erase(it);
            } else {
                ++it;
            }
    }
    EXPECT_LT(worst, 0.05f);  // a frame late or early would be up to 1.6 m in the slam
    EXPECT_GE(hammer->cycles(), 4);
}

TEST_F(HammerGate, TheSlamIsHeardOnlyBetweenTheSoundZoneAndTheStopZone) {
    BuildGate(0.4f);  // a slam every 1.1 s
    EXPECT_EQ(HeardWhileHoldingAt(0, 3.5f), 0) << "before the sound zone";
    EXPECT_GE(HeardWhileHoldingAt(20, 3.5f), 3) << "between the zones";
    EXPECT_TRUE(zone->startsound);
    EXPECT_EQ(HeardWhileHoldingAt(55, 3.5f), 0) << "past the stop zone";
    EXPECT_FALSE(zone->startsound);
    EXPECT_GE(smoke->enables, 9) << "the smoke restarts on every slam, heard or not";
}

}  // namespace
}  // namespace st
