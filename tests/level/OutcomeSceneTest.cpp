/*
 * Runs the end of a level in the scene files the game loads, so that the objects and references
 * set up there are tested along with the code. Load picks the mode, opens a fresh log and swaps
 * the scene in; a test then clears or fails the level, steps past the known waits and looks
 * objects up by path. Two of the tests finish by reading the log back and expecting no warning or
 * error in it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/AnimationsManager.h"
#include "level/LevelManager.h"
#include "level/RiveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/PrefKeys.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"
#include "track/CheckPointManager.h"

namespace st {
namespace {

// The end of a level in the game's own scene files: the clear panel, the failure panel and
// the revive prompt as the generator lays them out.
class OutcomeScene : public test::TestWorld {
protected:
    // The mode and the log come before the scene, so the managers start in the right mode and
    // problems raised while loading are recorded. The three seconds let the scene settle. The
    // manager pointer is fetched anew because a replaced scene takes the old one with it.
    void Load(const char* file, int buildIndex, int mode) {
        PrefStore::SetInt(keys::Mode, mode);
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        dir = std::make_unique<test::TempDir>("outcomescene");
        ASSERT_TRUE(Log::OpenFile(*dir / "outcome.log"));
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + file, buildIndex));
        rt->StepSeconds(3);
        lm = LevelManager::instance.get();
        ASSERT_TRUE(lm);
    }
    void TearDown() override {
        // The log is closed while its directory still exists; dir goes later, with the fixture.
        Log::Shutdown();
        TestWorld::TearDown();
    }
    // Warning and error lines written so far.
    std::vector<std::string> Problems() {
        // Ends the log before reading it, so this belongs at the end of a test. It reads the file
        // of the latest Load only.
        Log::Shutdown();
        std::ifstream in(*dir / "outcome.log");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.find(" error ") != std::string::npos || line.find(" warning ") != std::string::npos)
                out.push_back(line);
        return out;
    }
    // Puts the path in the failure message, because callers go straight on to use the result.
    GameObject* At(const std::string& path) {
        GameObject* g = rt->Find(path);
        EXPECT_TRUE(g) << path;
        return g;
    }
    std::unique_ptr<test::TempDir> dir;
    LevelManager* lm = nullptr;
};

TEST_F(OutcomeScene, AClearInTheLevelsSceneEndsOnThePanelWithItsLines) {
    // Set before Load, since the level to play is read when the scene starts.
    PrefStore::SetInt(keys::CurrentLevel, 2);
    Load("levels.json", 2, 1);
    ASSERT_TRUE(AnimationsManager::instance);
    lm->coinsCollected = 4;
    lm->LevelClear();
    // The panel is due 10.75 seconds after the clear and the decline button 3 seconds later, so 11
    // falls between them and 3.2 more goes past the second.
    rt->StepSeconds(11);
    EXPECT_TRUE(At("Canvas/LevelClearPanel")->activeInHierarchy());
    EXPECT_FALSE(At("Canvas/LevelClearCelebration")->activeSelf());
    EXPECT_EQ(lm->CoinsCollected->text, "4x10");
    // 4 coins x 10 + 1000, with no air bonus.
    EXPECT_EQ(lm->totalcoinsearned->text, "1040");
    EXPECT_TRUE(At("Canvas/LevelClearPanel/Content/NextButton")->activeSelf());
    EXPECT_FALSE(At("Canvas/LevelClearPanel/Content/NoThanks")->activeSelf());
    rt->StepSeconds(3.2f);
    EXPECT_TRUE(At("Canvas/LevelClearPanel/Content/NoThanks")->activeSelf());
    EXPECT_EQ(lm->blackFade->alpha(), 0.0f);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(OutcomeScene, TheLastLevelHidesTheNextButton) {
    // The first load is there to learn how many levels the scene has. The button is decided when a
    // level starts, so the scene is loaded again with the last one chosen.
    Load("levels.json", 2, 1);
    PrefStore::SetInt(keys::CurrentLevel, static_cast<int>(lm->levels.size()));
    Load("levels.json", 2, 1);
    EXPECT_FALSE(At("Canvas/LevelClearPanel/Content/NextButton")->activeSelf());
}

TEST_F(OutcomeScene, FailuresEndOnThePanelOrOnTheRevivePromptItsCountdownRunsOut) {
    Load("levels.json", 2, 1);
    ASSERT_TRUE(CheckPointManager::instance);
    lm->LevelFailed();  // no checkpoint passed: final at once
    rt->StepSeconds(5.2f);
    EXPECT_TRUE(At("Canvas/LevelFailedPanel")->activeSelf());

    Load("levels.json", 2, 1);
    // Stands in for a passed checkpoint, without which the failure would again be final at once.
    // With two failures already counted, the next one is the offer.
    CheckPointManager::instance->revivePosition = &At("Level/LevelRoots/Level1/StartPoint")->transform();
    lm->failedCount = 2;
    lm->LevelFailed();
    GameObject* prompt = At("Canvas/RevivePrompt");
    EXPECT_TRUE(prompt->activeInHierarchy());
    rt->StepSeconds(2.5f);
    ASSERT_TRUE(RiveManager::instance);
    // Half of the 5 seconds is gone: 2.5 left reads 2, and the ring stands at 0.5.
    EXPECT_EQ(RiveManager::instance->waitText->text, "2");
    EXPECT_NEAR(RiveManager::instance->FillAmount->fillAmount(), 0.5f, 0.01f);
    rt->StepSeconds(2.6f);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(At("Canvas/LevelFailedAnimation")->activeSelf());
    // After a countdown that ran out, the panel takes 6 seconds, against 5 for the direct failure
    // above.
    rt->StepSeconds(6.1f);
    EXPECT_TRUE(At("Canvas/LevelFailedPanel")->activeSelf());
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace st
