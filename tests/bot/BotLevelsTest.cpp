// Every level of every mode, driven by the centre-line bot headless: each must be cleared
// within three respawns. Each case prints its row of the table: cleared, respawns, game time
// and wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"
#include "track/TrackCentreLine.h"

namespace st {
namespace {

// One level to drive: the scene to load and the preferences that select it. The preference holding
// the level number is part of the row because the modes do not all use the same one.
struct BotCase {
    const char* mode;   // table label
    const char* scene;
    int buildIndex;
    int gameMode;       // "Mode"
    int levelsMode;     // "levelsmode"
    const char* levelKey;
    int level;
};
// GoogleTest finds this overload by its argument type and uses it to name the case in failure
// messages.
void PrintTo(const BotCase& c, std::ostream* os) { *os << c.mode << " " << c.level; }

// The last two rows load the same scene with the same preferences and differ only in their label.
// The test reads that label to decide what counts as cleared, so it is more than text for the
// table.
std::vector<BotCase> Cases() {
    std::vector<BotCase> out;
    for (int i = 1; i <= 15; ++i) out.push_back({"levels", "levels.json", 2, 1, 0, "CurrentLevel", i});
    for (int i = 1; i <= 12; ++i) out.push_back({"difficult", "levels.json", 2, 2, 1, "DifficultCurrentLevel", i});
    for (int i = 1; i <= 10; ++i) out.push_back({"race", "race.json", 4, 3, 3, "MultiplayerCurrentLevel", i});
    out.push_back({"freestunt", "freestunt.json", 3, 4, 2, "CurrentLevel", 1});
    out.push_back({"freeride", "freestunt.json", 3, 4, 2, "CurrentLevel", 1});  // the stunt run round
    return out;
}

class BotLevels : public test::TestWorld, public ::testing::WithParamInterface<BotCase> {
protected:
    // The forced flag is static and outlives the world, so it is reset here to keep the bot out of
    // later tests.
    void TearDown() override {
        TrackBot::forced() = false;
        TestWorld::TearDown();
    }
    // Begins an attempt from scratch. The preferences are written before the scene is loaded so
    // that its components start with the chosen mode and level; two frames then pass before the
    // caller looks anything up.
    void Start(const BotCase& c) {
        PrefStore::SetInt("Check", 1);  // the checkpoint tutorial has been seen
        PrefStore::SetInt(keys::Mode, c.gameMode);
        PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
        PrefStore::SetInt("FreeMode", c.gameMode == 4);
        PrefStore::SetInt(c.levelKey, c.level);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + c.scene, c.buildIndex));
        rt->StepFrames(2);
    }
    // A null reference counts as inactive, so a scene without one of the panels needs no special
    // case.
    static bool Active(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    // The free ride's goal: its celebration comes on when the ball goes in.
    bool GoalScored() {
        for (GameObject* g : {rt->Find("Level/LevelRoots/FreeStunt1/Track/Items/Goal")})
            if (g)
                if (Transform* c = g->transform().Find("Celebration")) return c->gameObject().activeSelf();
        return false;
    }
};

// Makes up to four attempts at a level, adding up respawns and game time across them. Only a final
// failure leads to another attempt; running out of time ends the run as not cleared.
TEST_P(BotLevels, ClearedByTheBotWithinThreeRespawns) {
    const BotCase& c = GetParam();
    TrackBot::forced() = true;
    const auto wall0 = std::chrono::steady_clock::now();
    int respawns = 0;
    bool cleared = false;
    double gameTime = 0;
    for (int attempt = 0; attempt < 4 && !cleared && respawns <= 3; ++attempt) {
        Start(c);
        LevelManager* lm = LevelManager::instance.get();
        ASSERT_TRUE(lm);
        const int64_t start = rt->clock().unscaledUs;
        bool failedFinally = false;
        // 14400 frames, four minutes at 60 frames a second.
        constexpr int kMaxFrames = 240 * 60;
        int seenFails = 0;
        for (int f = 0; f < kMaxFrames; ++f) {
            rt->Step();
            auto* bot = rt->FindObjectOfType<TrackBot>();
            // Prints once for each change in the count. If there is no bot on that frame,
            // seenFails stays behind and the line is printed when one is found.
            if (lm->failedCount != seenFails && bot) {
                seenFails = lm->failedCount;
                std::printf("[ bot      ]   respawn at s %.0f (progress %.0f) after %.1f s\n", bot->s, bot->progress,
                            (rt->clock().unscaledUs - start) / 1e6);
            }
            // A race ends when the bot reaches the finish, a free ride after a full round, the
            // stunt world on a goal, other modes when the level is cleared. The free ride has to
            // be tested before gameMode 4, which it shares with the stunt case, or a goal would
            // end it early.
            const bool done = c.gameMode == 3 ? bot && bot->reachedFinish
                              : std::string(c.mode) == "freeride" ? bot && bot->rounds > 0
                              : c.gameMode == 4 ? GoalScored()
                                                : lm->levelCleared;
            // Looked at before the failure panels, so a level finished on the same frame as a
            // failure counts as cleared.
            if (done) {
                cleared = true;
                break;
            }
            if (Active(lm->LevelFailedPanel) || Active(lm->levelfailedanimation)) {
                failedFinally = true;
                break;
            }
        }
        // The limit applies to the sum: two respawns in one attempt and one in the next make
        // three, which still passes, while a fourth fails the test.
        respawns += lm->failedCount;
        gameTime += (rt->clock().unscaledUs - start) / 1e6;
        if (!failedFinally && !cleared) {
            if (auto* bot = rt->FindObjectOfType<TrackBot>())
                std::printf("[ bot      ]   out of time at s %.0f (progress %.0f)\n", bot->s, bot->progress);
            break;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("[ bot      ] %-9s %2d | cleared %-3s | respawns %d | game %6.1f s | wall %5.2f s\n", c.mode, c.level,
                cleared ? "yes" : "no", respawns, gameTime, wall);
    EXPECT_TRUE(cleared);
    EXPECT_LE(respawns, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BotLevels, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BotCase>& i) {
                             // Label and number together have to be unique; freestunt1 and
                             // freeride1 are kept apart by the label alone.
                             return std::string(i.param.mode) + std::to_string(i.param.level);
                         });

}  // namespace
}  // namespace st
