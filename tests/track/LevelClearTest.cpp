#include "track/LevelClear.h"

#include "TrackWorld.h"

namespace st {
namespace {

using FinishVolume = test::TrackWorld;

TEST_F(FinishVolume, ReachingItClearsOnceExceptInTheRaceModeOrForOtherCars) {
    const struct {
        const char* name;
        int levelsMode;  // saved "levelsmode"; -1 leaves it unset
        const char* tag;
        bool landing;  // dropped in from above, wheels first, instead of driven through
        bool clears;
    } cases[] = {{"levels mode", 0, "Player", false, true},
                 {"difficult mode", 1, "Player", false, true},
                 {"free stunt mode", 2, "Player", false, true},
                 {"never chosen", -1, "Player", false, true},
                 {"landing in it off a jump", 0, "Player", true, true},
                 {"race mode has its own finish", 3, "Player", false, false},
                 {"race mode, landing", 3, "Player", true, false},
                 {"not the player's car", 0, "Untagged", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->NewScene("finish");
        PrefStore::Current()->Reset();
        if (c.levelsMode >= 0) PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
        Build(c.landing ? Vec3(0, 8, 20) : Vec3(0, 0.6f, 0), true, c.tag);
        GameObject* finish = Volume("Finish", Vec3(0, 2, 20), Vec3(12, 4, 6));
        auto* counter = finish->AddComponent<test::EnterCounter>();
        finish->AddComponent<LevelClear>();
        rt->Step();

        if (c.landing) {
            rt->StepSeconds(2);
            // The wheels arrive first and the clear switches them off; the body comes after.
            EXPECT_GT(counter->enters, 1) << "the test needs several colliders arriving";
        } else {
            ASSERT_TRUE(DriveToZ(20));
            rt->StepSeconds(0.5f);
        }
        EXPECT_EQ(lm->levelCleared, c.clears);
        // One clear pays one reward (nothing earned in the air, no coins: 1000 on the default 1).
        EXPECT_EQ(PrefStore::GetInt(keys::Coins, 1), c.clears ? 1001 : 1);
    }
}

TEST_F(FinishVolume, LeavingTheFinishRearmsIt) {
    Build();
    Volume("Finish", Vec3(0, 2, 20), Vec3(12, 4, 2))->AddComponent<LevelClear>();
    rt->Step();
    PrefStore::SetInt(keys::FirstTimeComplete, 1);  // as if a clear were under way
    ASSERT_TRUE(DriveToZ(30));
    EXPECT_FALSE(lm->levelCleared);
    EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeComplete, 1), 0);
}

}  // namespace
}  // namespace st
