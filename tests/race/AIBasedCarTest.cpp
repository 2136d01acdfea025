/*
 * Drives a computer-steered car on a built road and watches what it senses, how its steering h
 * moves, when its timer fires and what a collision does to top speeds. MakeAi comes first, because
 * it builds the road and sets the pointers the other steps use; Ahead then puts an obstacle in
 * front, and Hold runs frames. Results are read from the component's public fields and from the
 * log.
 */
#include "race/AIBasedCar.h"

#include <set>

#include "RaceWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"

namespace st {
namespace {

class AiDriver : public test::RaceWorld {
protected:
    // Replaces car and ai, so a test that opens a new scene has to call it again before using
    // either.
    AIBasedCar* MakeAi(const std::string& name, float offsetX) {
        BuildTrack();
        car = MakeCar(name, "AICar", offsetX);
        // This sets the band the steering cases probe: offsets of 1 and -1 lie inside it, 3.2 and
        // -3.2 outside.
        car->OffsetXLimit = 3;
        car->m_Topspeed = 0.01f;  // the tests watch the sensing, not the racing
        ai = car->gameObject().AddComponent<AIBasedCar>();
        return ai;
    }
    // Something across the whole road ahead.
    void Ahead(const std::string& tag) {
        GameObject* o = Make("Ahead");
        o->tag = tag;
        // The box is 20 wide, far wider than the lane offsets in use, so a car in whichever lane
        // has it straight ahead.
        o->transform().SetPosition(Vec3(0, 1, 8));
        o->AddComponent<BoxCollider>()->SetSize(Vec3(20, 2, 1));
    }
    // Holds the car's top speed low after each redraw of the timer.
    void Hold(float seconds) {
        // One pass is one frame of 1/60 s, so Hold(1) is about 60 steps. The speed is written
        // after the step because the timer may have drawn a new one during it.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            rt->Step();
            car->m_Topspeed = 0.01f;
        }
    }
    CarController* car = nullptr;
    AIBasedCar* ai = nullptr;
};

TEST_F(AiDriver, WithNothingSensedTheSteeringNeverChanges) {
    MakeAi("CARAIRed", 1);
    rt->Step();
    ai->h = 0.3f;
    // Three seconds end before the timer's second expiry at about 4.17 s, so no nudge is due and h
    // can be compared exactly.
    Hold(3);
    EXPECT_EQ(ai->h, 0.3f);
    EXPECT_FALSE(ai->m_HitDetectForward || ai->m_HitDetectLeft || ai->m_HitDetectRight);
    EXPECT_EQ(ai->accels, 1.0f) << "full throttle within a second";
    EXPECT_FALSE(ai->handbrake);
}

TEST_F(AiDriver, ACarAheadMovesTheSteeringByTheSideOfTheBand) {
    // perSecond is the expected change of h in one second. Beyond the band both sides give the
    // same +0.5, with the handbrake on.
    const struct {
        const char* name;
        float offsetX;
        float perSecond;
        bool handbrake;
    } cases[] = {{"right part of the band", 1, 0.5f, false},
                 {"centre line counts as right", 0, 0.5f, false},
                 {"left part of the band", -1, -2.0f, false},
                 {"beyond the band on the right", 3.2f, 0.5f, true},
                 {"beyond the band on the left", -3.2f, 0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case removes the last car and obstacle, which would otherwise be sensed
        // too.
        rt->NewScene("ai");
        MakeAi("CARAIRed", c.offsetX);
        Ahead("AICar");
        rt->Step();
        // Taken after the first step, so whatever start-up does to h stays out of the measured
        // change.
        const float h0 = ai->h;
        Hold(1);
        EXPECT_TRUE(ai->m_HitDetectForward);
        // The tolerance is 6% of the rate, or 0.06 s of steering: 0.03 for a rate of 0.5 and 0.12
        // for -2.
        EXPECT_NEAR(ai->h - h0, c.perSecond, std::fabs(c.perSecond) * 0.06f);
        EXPECT_EQ(ai->handbrake, c.handbrake);
    }
}

TEST_F(AiDriver, SomethingElseAheadEasesTheSteeringBack) {
    MakeAi("CARAIRed", 1);
    Ahead("Untagged");
    rt->Step();
    ai->h = 0.5f;
    Hold(1);
    EXPECT_NEAR(ai->h, 0.4f, 0.01f);
    EXPECT_FALSE(ai->handbrake);
}

TEST_F(AiDriver, TheTimerNudgesAboutEveryFourSecondsAndRedrawsTheTopSpeed) {
    MakeAi("CARAIBlue", 1);
    rt->Step();
    ai->h = 0.2f;
    // Ten seconds take in the expiries at 0, 4.17 and 8.33 s; the next would come at 12.5 s.
    Hold(10);
    // Expiries on the first step, then every 5 / 1.2 s: 0, 4.18, 8.36 s.
    EXPECT_EQ(Log::Count("WanderSensitivity  "), 3u);
    // The first step reads the offset before the car has taken its lane (0: +0.3); right of the
    // centre line the factor is -0.3.
    EXPECT_EQ(Log::Count("WanderSensitivity  -0.3"), 2u);
    EXPECT_EQ(Log::Count("Steering  0.2"), 3u);
    car->DefaultSteering();
    EXPECT_TRUE(Log::Contains("DefaultSteeringCalled")) << "the named car says so";

    std::set<int> speeds;
    for (int i = 0; i < 400; ++i) {
        // A timer at 0 forces an expiry on the next step, so the loop gets 400 draws without
        // waiting. Hold can't be used here, as it would overwrite the drawn speed.
        ai->timer = 0;
        rt->Step();
        speeds.insert(static_cast<int>(car->m_Topspeed));
        // Shows that the draw is a whole number, so the cast to int above loses nothing.
        EXPECT_EQ(car->m_Topspeed, std::floor(car->m_Topspeed));
    }
    EXPECT_EQ(speeds, (std::set<int>{28, 29, 30, 31, 32, 33, 34}));
}

TEST_F(AiDriver, OnlyTheCarNamedCARAIBlueWritesDebugLines) {
    MakeAi("CARAIRed", -1);
    Ahead("Player");
    Hold(1);
    EXPECT_FALSE(Log::Contains("WanderSensitivity"));
    EXPECT_FALSE(Log::Contains("CarSteerForward"));
    rt->NewScene("blue");
    // Cleared so that the search below finds lines from the blue car's run alone.
    Log::ClearMemory();
    MakeAi("CARAIBlue", -1);
    Ahead("Player");
    Hold(0.2f);
    EXPECT_TRUE(Log::Contains("CarSteerForwardRight-"));
}

TEST_F(AiDriver, CollisionsSlowThisCarAndGiveTheOther30Or31) {
    MakeAi("CARAIRed", 0);
    CarController* other = MakeCar("Player", "Player", 0, 20);
    rt->Step();
    std::set<float> seen;
    for (int i = 0; i < 40; ++i) {
        // Both speeds are set afresh on each pass; otherwise the slowdown from 36 to 30 would
        // build up from one collision to the next. Forty passes give both 30 and 31 ample chance
        // to turn up.
        car->m_Topspeed = 36;
        other->m_Topspeed = 50;
        Collision c;
        c.gameObject = &other->gameObject();
        c.rigidbody = other->gameObject().GetComponent<Rigidbody>();
        ai->OnCollisionEnter(c);
        EXPECT_FLOAT_EQ(car->m_Topspeed, 30.0f);
        seen.insert(other->m_Topspeed);
        ai->OnCollisionExit(c);
    }
    EXPECT_EQ(seen, (std::set<float>{30, 31}));
    EXPECT_TRUE(Log::Contains("CarAiiiiii"));
}

}  // namespace
}  // namespace st
