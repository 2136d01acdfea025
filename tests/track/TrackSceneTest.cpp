// The track triggers as the levels scene lays them out, driven on the gas alone.
#include <gtest/gtest.h>

#include <functional>

#include "level/LevelManager.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DrivingButtons.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"
#include "track/CheckPointManager.h"

namespace st {
namespace {

class TrackScene : public test::TestWorld {
protected:
    LevelManager* lm = nullptr;

    // Both preferences are written before the scene loads, so its objects find them already set
    // when they wake. lm is fetched again on each call because the scene, and the manager in it,
    // is replaced.
    void Play(int level) {
        PrefStore::SetInt(keys::Mode, 1);
        PrefStore::SetInt(keys::CurrentLevel, level);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt->StepFrames(2);
        lm = LevelManager::instance.get();
        ASSERT_TRUE(lm);
        ASSERT_TRUE(DrivingButtons::instance());
        // The gas held like a key: the hold outlasts the controls going off and on again.
        AutomationHooks::SetScriptedInput("gas", 1);
    }
    // The limit is counted in steps at 60 a second, so the default 30 allows 1800. The predicate
    // runs after every step, which lets callers gather samples in it as well as decide when to
    // stop.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            rt->Step();
            if (done()) return true;
        }
        return false;
    }
    // A missing path is recorded as a failure but does not end the test, so callers must check the
    // pointer before using it.
    GameObject* Find(const std::string& path) {
        GameObject* g = rt->Find(path);
        EXPECT_TRUE(g) << path;
        return g;
    }
};

TEST_F(TrackScene, TheFirstCheckpointSetsTheRevivePointAndItsTutorialWaitsForItsButton) {
    Play(2);
    const std::string root = "Level/LevelRoots/Level2";
    GameObject* panel = Find("Canvas/CheckpointTutorialPanel");
    GameObject* driving = Find("Canvas/DrivingCanvas");
    GameObject* tutorial = Find(root + "/CheckpointTutorial");
    ASSERT_TRUE(panel && driving && tutorial);

    // A time scale of zero is the sign that the tutorial has paused the game; the revive point
    // must already be set by then.
    ASSERT_TRUE(StepUntil([] { return Time::timeScale() == 0; }));
    EXPECT_EQ(CheckPointManager::instance->revivePosition.get(), &Find(root + "/Track/Items/CheckPoint1/RevivePoint")->transform());
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(driving->activeSelf());
    EXPECT_NE(Find("Canvas/CheckpointBanner")->transform().localScale().x, 0.0f);  // unfolding

    // No step runs between the click and the checks, so the handler itself must restore the time
    // scale, hide the panel and bring the controls back. The scripted gas is still held, so the
    // car drives on without new input.
    Find("Canvas/CheckpointTutorialPanel/OkButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(driving->activeSelf());
    EXPECT_FALSE(tutorial->activeSelf());

    // On to the second checkpoint past the jump, and the finish.
    ASSERT_TRUE(StepUntil([&] { return lm->levelCleared || lm->failedCount > 0; }));
    EXPECT_EQ(lm->failedCount, 0);
    EXPECT_EQ(CheckPointManager::instance->revivePosition.get(), &Find(root + "/Track/Items/CheckPoint2/RevivePoint")->transform());
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the tutorial came once
}

TEST_F(TrackScene, TheGateChainShowsOneGateAheadAtATime) {
    Play(1);
    const std::string root = "Level/LevelRoots/Level1/Track/Items/Gate";
    std::vector<GameObject*> gates;
    for (int i = 0; i < 3; ++i) gates.push_back(Find(root + std::to_string(i)));
    for (GameObject* g : gates) ASSERT_TRUE(g);
    EXPECT_TRUE(gates[0]->activeSelf());
    for (size_t i = 1; i < gates.size(); ++i) EXPECT_FALSE(gates[i]->activeSelf());

    int mostShown = 0;
    // Gates are counted after every step because an overlap between two of them is brief and would
    // be gone by the finish.
    ASSERT_TRUE(StepUntil([&] {
        int shown = 0;
        for (GameObject* g : gates) shown += g->activeSelf();
        mostShown = std::max(mostShown, shown);
        return lm->levelCleared;
    }));
    // Two are allowed because a gate just passed may still be showing when the next one appears.
    EXPECT_LE(mostShown, 2);
    // The last gate may still be showing when the level is cleared, so it gets time to go off
    // before the final check.
    rt->StepSeconds(2.1f);
    for (GameObject* g : gates) EXPECT_FALSE(g->activeSelf()) << g->name;  // all passed, all hidden
}

}  // namespace
}  // namespace st
