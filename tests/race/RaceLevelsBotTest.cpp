// The ten race levels against the opponent, driven by the centre-line bot headless: at full
// pace it must win every race; held to 80 % of its target speed it must lose most of them.
// Each run prints its row of the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/motion/WaypointMover.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class RaceLevels : public test::TestWorld {
protected:
    // The forced flag is static state that outlives the test's world, so it is cleared here; left
    // on, it would put the bot into whatever test runs next in the same process.
    void TearDown() override {
        TrackBot::forced() = false;
        TestWorld::TearDown();
    }
    enum class Outcome { Won, Lost, OutOfTime };
    // A run that reaches the frame limit keeps the default OutOfTime, and an opponent time of 0
    // means its finish was not seen before the run ended.
    struct Run {
        Outcome outcome = Outcome::OutOfTime;
        float player = 0, opponent = 0;  // seconds from the start line to the finish
    };
    // Plays one race from a fresh scene and reports how it ended. The preferences are written
    // before the scene is loaded, so scripts that read them while starting up see this run's mode
    // and level. The loop is capped at 200 * 60 = 12000 steps.
    Run Race(int level, float pace) {
        TrackBot::forced() = true;
        PrefStore::SetInt("Check", 1);
        PrefStore::SetInt(keys::Mode, 3);
        PrefStore::SetInt(keys::LevelsMode, 3);
        PrefStore::SetInt(keys::MultiplayerCurrentLevel, level);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/race.json", 4));
        rt->StepFrames(2);
        LevelManager* lm = LevelManager::instance.get();
        auto* bot = rt->FindObjectOfType<TrackBot>();
        const std::string root = "Level/LevelRoots/Race" + std::to_string(level);
        GameObject* opp = rt->Find(root + "/Opponent");
        Run r;
        // The pointers are used unchecked further down, so a missing one has to end the run here.
        // ADD_FAILURE is used because ASSERT macros cannot be used in a function that returns a
        // value. Searching for "rror" finds both "Error" and "error" in the log.
        if (!lm || !bot || !opp) {
            ADD_FAILURE() << "race scene: " << (lm ? "" : "no LevelManager ") << (bot ? "" : "no TrackBot ") << (opp ? "" : "no opponent");
            for (auto& l : Log::Lines()) if (l.find("rror") != std::string::npos) ADD_FAILURE() << l;
            return r;
        }
        bot->pace = pace;
        auto* mover = opp->GetComponent<WaypointMover>();
        if (std::getenv("STUNT_RACE_TUNE")) mover->speed = 0.5f;  // to time the bot alone
        // Negative means the opponent's mover has not been enabled yet. Both times are counted
        // from that moment, which leaves out the search screen and the countdown.
        double released = -1;
        for (int f = 0; f < 200 * 60; ++f) {
            rt->Step();
            const double t = rt->clock().unscaledUs / 1e6;
            if (released < 0 && mover->enabled()) released = t;
            // The zero test latches the first step on which the flag is seen; without it the time
            // would keep growing until the race ended.
            if (released >= 0 && r.opponent == 0 && PrefStore::GetInt(keys::Loose) == 1) r.opponent = float(t - released);
            // A prize on the way: the player closes its panel with the cross and races on.
            if (Time::timeScale() == 0)
                if (GameObject* cross = rt->Find(root + "/PrizeCanvas/NewCarPanel/Cross"))
                    if (cross->activeInHierarchy()) {
                        std::string why;
                        EXPECT_TRUE(AutomationHooks::click()(*cross, why)) << why;
                    }
            if (lm->levelCleared) {
                r.outcome = Outcome::Won;
                r.player = float(t - released);
                break;
            }
            // Whichever of the two comes up first ends the run as a loss, so the player's time in
            // a lost race is the moment the failure shows, not a crossing of the line.
            if ((lm->levelfailedanimation && lm->levelfailedanimation->activeInHierarchy()) ||
                (lm->LevelFailedPanel && lm->LevelFailedPanel->activeInHierarchy())) {
                r.outcome = Outcome::Lost;
                if (r.player == 0) r.player = float(t - released);
                break;
            }
        }
        return r;
    }
    static const char* Name(Outcome o) { return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "no end"; }
};

TEST_F(RaceLevels, TheBotWinsEveryRaceAtFullPaceAndLosesMostAtEightyPercent) {
    int losses = 0;
    for (int level = 1; level <= 10; ++level) {
        const Run full = Race(level, 1.0f);
        const Run slow = Race(level, 0.8f);
        // Anything but a win counts, including a run that hits the frame limit: five Lost and one
        // OutOfTime add up to 6, just enough for the check after the loop.
        losses += slow.outcome != Outcome::Won;
        std::printf("[ race     ] level %2d | full pace: %-4s %5.1f s | 80 %%: %-4s %5.1f s | opponent %5.1f s\n", level,
                    Name(full.outcome), full.player, Name(slow.outcome), slow.player, slow.opponent);
        EXPECT_EQ(full.outcome, Outcome::Won) << "level " << level;
    }
    EXPECT_GE(losses, 6);
}

}  // namespace
}  // namespace st
