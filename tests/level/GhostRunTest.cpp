// The best run's ghost in the real levels scene, level 1 driven by the centre-line bot on a
// profile file: the clear writes the ghost beside the profile; the level played again shows a
// see-through car that follows the recorded path (unless the settings switch it off); a broken
// ghost file is reported once, shows no ghost, and the next clear replaces it (kept aside).
#include <gtest/gtest.h>

#include <fstream>

#include "bot/TrackBot.h"
#include "level/GhostCar.h"
#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MeshRenderer.h"
#include "shell/GameSettings.h"
#include "shell/PrefKeys.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

class GhostRunTest : public test::TestWorld {
protected:
    test::TempDir dir{"ghostrun"};
    std::string profile = dir / "profile.sqlite";
    std::string ghosts = dir / "profile.sqlite-ghosts.json";

    void SetUp() override {
        TestWorld::SetUp();
        GhostCar::Reset();
        GameSettings::Current().Load("");  // the defaults: ghost on
        PrefStore::Current()->Open(profile);
        PrefStore::SetInt("Check", 1);  // the checkpoint tutorial has been seen
        PrefStore::SetInt(keys::Mode, 1);
        PrefStore::SetInt(keys::CurrentLevel, 1);
        TrackBot::forced() = true;
    }
    void TearDown() override {
        TrackBot::forced() = false;
        GameSettings::Current().Load("");
        TestWorld::TearDown();
    }
    GhostCar* Load() {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt->StepFrames(2);
        return rt->FindObjectOfType<GhostCar>();
    }
    // Steps until the level starts (the ghost's clock runs) or `frames` pass.
    void UntilStarted(GhostCar& g, int frames = 60 * 40) {
        for (int f = 0; f < frames && !g.recording(); ++f) rt->Step();
    }
    bool UntilCleared(int frames = 60 * 240) {
        for (int f = 0; f < frames; ++f) {
            rt->Step();
            if (LevelManager* lm = LevelManager::instance.get(); lm && lm->levelCleared) return true;
        }
        return false;
    }
};

TEST_F(GhostRunTest, AClearWritesTheGhostAndTheReplayShowsItFollowingThePath) {
    GhostCar* g = Load();
    ASSERT_TRUE(g) << "the levels scene has no GhostCar on its managers";
    UntilStarted(*g);
    ASSERT_TRUE(g->recording());
    EXPECT_EQ(g->level(), "CurrentLevel/1");
    EXPECT_FALSE(g->ghost()) << "no best run yet, no ghost";
    ASSERT_TRUE(UntilCleared());
    rt->StepFrames(2);

    std::string problem;
    const GhostFile::Runs runs = GhostFile::Read(ghosts, problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(runs.count("CurrentLevel/1"), 1u) << "the clear wrote the ghost beside the profile";
    const GhostRun best = runs.at("CurrentLevel/1");
    EXPECT_GT(best.time, 10);
    EXPECT_NEAR(best.samples.size() * best.interval, best.time, 0.5f);
    EXPECT_GT(glm::length(best.samples.back().position - best.samples.front().position), 100) << "it went somewhere";

    // Played again: the ghost drives the recorded path, see-through, from the same start.
    g = Load();
    ASSERT_TRUE(g);
    UntilStarted(*g);
    GameObject* ghost = g->ghost();
    ASSERT_TRUE(ghost);
    int renderers = 0;
    for (MeshRenderer* r : ghost->GetComponentsInChildren<MeshRenderer>()) {
        ++renderers;
        ASSERT_TRUE(r->drawnMaterial());
        EXPECT_TRUE(r->drawnMaterial()->drawsTransparent()) << r->gameObject().path();
    }
    EXPECT_GT(renderers, 2) << "the car's body meshes";
    for (float at : {1.0f, 5.0f, 12.0f}) {
        for (int f = 0; f < 60 * 30 && g->clock() < at; ++f) rt->Step();
        const GhostRun::Sample s = best.At(g->clock() - Time::fixedDeltaTime());
        EXPECT_LT(glm::length(ghost->transform().position() - s.position), 0.05f) << "at " << at << " s";
    }
    const GhostRun::Sample later = best.At(12);
    EXPECT_GT(glm::length(later.position - best.samples.front().position), 20) << "the ghost moved along";

    // Switched off in the settings: the level plays without it.
    GameSettings::Current().ghost = false;
    g = Load();
    UntilStarted(*g);
    EXPECT_TRUE(g->recording());
    EXPECT_FALSE(g->ghost());
}

TEST_F(GhostRunTest, ABrokenGhostFileIsReportedIgnoredAndReplacedByTheNextClear) {
    { std::ofstream(ghosts) << "{\"version\": 1, \"levels\": [1, 2"; }
    Log::ClearMemory();
    GhostCar* g = Load();
    ASSERT_TRUE(g);
    UntilStarted(*g);
    EXPECT_EQ(Log::Count(ghosts + ": is not a JSON object"), 1u);
    EXPECT_FALSE(g->ghost());
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel, 0), 1) << "the profile is untouched";
    ASSERT_TRUE(UntilCleared());
    rt->StepFrames(2);
    std::string problem;
    EXPECT_EQ(GhostFile::Read(ghosts, problem).count("CurrentLevel/1"), 1u) << problem;
    std::ifstream aside(ghosts + ".broken");
    EXPECT_TRUE(aside.good()) << "what was there is kept aside";
}

}  // namespace
}  // namespace st
