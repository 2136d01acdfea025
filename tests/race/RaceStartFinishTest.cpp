/*
 * Checks the scripts that run the opponent's side of a race: a start line that releases it, a
 * finish line that stops it and settles the result, and zones that tilt or turn its body on the
 * way. The lines act on the opponent through its mover's enabled flag, and they share the
 * preference flags that mark a race as started, stopped or lost. The race tests let the player's
 * car trigger the release, while the zone tests have no lines and enable the mover themselves.
 */
#include <gtest/gtest.h>

#include "RaceWorldAI.h"
#include "race/startai.h"
#include "race/stopaicar.h"
#include "race/turnleft.h"
#include "race/turnright.h"
#include "race/turnupwardanddowmward.h"

namespace st {
namespace {

class RaceStartFinish : public test::RaceTrackWorld {
protected:
    GameObject* start = nullptr;
    GameObject* finish = nullptr;
    startai* starter = nullptr;

    // Lays out the race with the start at z 8 and the finish at z 120. The opponent has to be
    // created before the lines, because both are handed its mover.
    void Race(float opponentSpeed) {
        Build();
        PrefStore::SetInt(keys::Mode, 3);
        Opponent(opponentSpeed);
        start = Line("Start", 8);
        starter = start->AddComponent<startai>();
        starter->aicarscript = mover;
        finish = Line("Finish", 120);
        finish->AddComponent<stopaicar>()->aicarscript = mover;
        rt->Step();
    }
};

TEST_F(RaceStartFinish, TheStartLineSetsTheOpponentOffOnceAndHoldsTheStartFlagFiveSeconds) {
    Race(10);
    // Set beforehand so that the zero read after the crossing proves that the start line cleared
    // it.
    PrefStore::SetInt(keys::StopRace, 1);
    Steps(20);
    EXPECT_EQ(opponent->transform().position().z, 0);  // not released yet
    ASSERT_TRUE(DriveUntil(12, [&] { return !start->activeSelf(); }));
    body->SetVelocity(Vec3(0, 0, 2));  // rolls on through the line with its other colliders
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(PrefStore::GetInt(keys::StartRace), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::StopRace), 0);
    // 4.8 s is inside the five seconds and 4.8 + 0.4 = 5.2 s is past them. At speed 10 the
    // opponent covers about 48 by the first check, so the limit of 40 leaves some slack.
    rt->StepSeconds(4.8f);
    EXPECT_EQ(PrefStore::GetInt(keys::StartRace), 1);
    EXPECT_GT(opponent->transform().position().z, 40);  // on its way along its lane
    EXPECT_FLOAT_EQ(opponent->transform().position().x, 8);
    rt->StepSeconds(0.4f);
    EXPECT_EQ(PrefStore::GetInt(keys::StartRace), 0);
    EXPECT_FALSE(starter->IsInvoking("valuedeleted"));  // one flag reset for the five colliders
}

struct FinishCase {
    const char* name;
    float opponentSpeed;
    bool startLine;  // false: the player goes round it, the opponent is never released
    bool cleared;
};
// GoogleTest finds this overload by its signature and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class RaceFinish : public RaceStartFinish, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(RaceFinish, TheFirstCarAtTheFinishDecidesTheRace) {
    const FinishCase& c = GetParam();
    Race(c.opponentSpeed);
    // With the line off nothing enables the mover, so in this case the opponent's speed of 40 has
    // no effect.
    if (!c.startLine) start->SetActive(false);
    // Kept so that the payout is checked as a difference, whatever the balance was before.
    const int coins = PrefStore::GetInt(keys::Coins, 1);
    ASSERT_TRUE(DriveUntil(15, [&] { return CarZ() > 125; }, 20));
    // The player drives at 15 and has 112 left when the opponent is released from z 0, about 7.5
    // s. At speed 40 the opponent needs 120 / 40 = 3 s and arrives first; at speed 5 it needs 24 s
    // and loses.
    const bool opponentFirst = c.startLine && c.opponentSpeed > 15;
    EXPECT_EQ(PrefStore::GetInt(keys::Loose), opponentFirst ? 1 : 0);
    if (opponentFirst) {
        // It stopped at the line and marked the race.
        EXPECT_FALSE(mover->enabled());
        EXPECT_NEAR(opponent->transform().position().z, 120, 4);
        EXPECT_EQ(PrefStore::GetInt(keys::StopRace), 1);
        EXPECT_EQ(PrefStore::GetInt(keys::StartRace), 0);
    }
    EXPECT_EQ(lm->levelCleared, c.cleared);
    EXPECT_EQ(Log::Count("Win"), c.cleared ? 1u : 0u);
    if (c.cleared) {
        EXPECT_EQ(PrefStore::GetInt(keys::Coins, 1), coins + 1000);  // paid once, for five colliders
        EXPECT_EQ(lm->failedCount, 0);
    } else {
        EXPECT_TRUE(LevelManager::canGoReverseNow);
        EXPECT_EQ(lm->failedCount, 1);
        EXPECT_EQ(Log::Count("loose"), 1u);
        EXPECT_TRUE(lm->levelfailedanimation == nullptr || lm->levelfailedanimation->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceFinish,
                         ::testing::Values(FinishCase{"PlayerFirst", 5, true, true},
                                           FinishCase{"OpponentFirst", 40, true, false},
                                           FinishCase{"OpponentNeverReleased", 40, false, true}),
                         [](const ::testing::TestParamInfo<FinishCase>& i) { return std::string(i.param.name); });

class TurnZones : public test::RaceTrackWorld {
protected:
    // Puts a zone on the opponent's lane at x 8. Any script type with an aicar field will do, so
    // one helper serves the turns and the slope.
    template <class Zone>
    GameObject* ZoneAt(float z, const char* name) {
        GameObject* g = Volume(name, Vec3(8, 1, z), Vec3(6, 4, 6));
        g->AddComponent<Zone>()->aicar = opponent;
        return g;
    }
    // Steps until the opponent reaches z, for at most 400 steps so that a stuck mover cannot hang
    // the test. Running out is not reported here; the checks after the call have to catch it.
    void Pass(float z) {
        for (int i = 0; i < 400 && opponent->transform().position().z < z; ++i) rt->Step();
    }
};

TEST_F(TurnZones, LeftThenRightGivesBackTheHeadingAndTheMoverKeepsThePath) {
    Ground();
    Opponent(20);
    ZoneAt<turnleft>(40, "Left");
    ZoneAt<turnright>(80, "Right");
    mover->SetEnabled(true);
    rt->Step();
    const float yaw0 = Yaw();
    Pass(40);
    // Yaw is read in the range 0 to 360, so 45 degrees left of straight ahead appears as 315 and a
    // full quarter turn as 270.
    EXPECT_NEAR(Yaw(), 315, 0.5f);  // half the turn on the way in
    Pass(60);
    EXPECT_NEAR(Yaw(), 270, 0.5f);  // a quarter turn left
    // The body has turned a quarter left but is still in its lane: the mover follows its path and
    // not the heading.
    EXPECT_NEAR(opponent->transform().position().x, 8, 1e-3f);
    Pass(100);
    EXPECT_NEAR(std::fmod(Yaw() - yaw0 + 360.0f, 360.0f), 0, 0.5f);
}

TEST_F(TurnZones, ASlopeZoneLiftsTheNoseOnlyWhileInside) {
    Ground();
    Opponent(20);
    ZoneAt<turnupwardanddowmward>(40, "Slope");
    mover->SetEnabled(true);
    Pass(40);
    // A forward y above 0.4 means the nose is raised by more than about 23 degrees.
    EXPECT_GT(opponent->transform().forward().y, 0.4f);
    Pass(60);
    EXPECT_NEAR(opponent->transform().forward().y, 0, 1e-4f);
}

TEST_F(TurnZones, ASplineRaceCarIsNotTurned) {
    Ground();
    // Created with "AICar", unlike the opponents in the other zone tests. Its forward stays on z
    // past both zones, so neither the turn nor the slope was applied.
    Opponent(20, 8, "AICar");
    ZoneAt<turnleft>(40, "Left");
    ZoneAt<turnupwardanddowmward>(60, "Slope");
    mover->SetEnabled(true);
    Pass(80);
    EXPECT_NEAR(opponent->transform().forward().z, 1, 1e-5f);
}

TEST_F(TurnZones, TheMoverStopsWhenSwitchedOffAndGoesOnFromThere) {
    Ground();
    Opponent(10);
    mover->SetEnabled(true);
    rt->StepSeconds(2);
    const float z = opponent->transform().position().z;
    EXPECT_NEAR(z, 20, 2);
    EXPECT_NEAR(opponent->transform().position().y, 0.5f, 1e-3f);  // on the ground
    mover->SetEnabled(false);
    rt->StepSeconds(1);
    EXPECT_FLOAT_EQ(opponent->transform().position().z, z);
    mover->SetEnabled(true);
    rt->StepSeconds(1);
    // One second at speed 10 adds 10. A mover that made up for the second it was off would be near
    // z + 20.
    EXPECT_NEAR(opponent->transform().position().z, z + 10, 1);
}

}  // namespace
}  // namespace st
