#pragma once
#include <string>

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardManager.h"
#include "support/TestWorld.h"

namespace st::test {

// The game's own menu scene (and gameplay scenes), opened as the game opens them, with whatever
// profile the test set up first. The login reward is taken as paid unless a test says otherwise.
class MenuWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
        DailyRewardManager::givenSessionReward = true;
    }
    void Open(int buildIndex = 1) {
        static const char* files[] = {"loader", "menu", "levels", "freestunt", "race"};
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + files[buildIndex] + ".json", buildIndex));
        rt->Step();
    }
    bool Active(const std::string& path) {
        GameObject* g = rt->Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g && g->activeSelf();
    }
    // A press on the control as the player makes it; false when there is nothing to press.
    bool Click(const std::string& path) {
        GameObject* g = rt->Find(path);
        EXPECT_NE(g, nullptr) << path;
        const bool clicked = g && EventSystem::ClickObject(*g);
        rt->Step();
        return clicked;
    }
    std::string TextAt(const std::string& path) { return rt->Find(path)->GetComponent<Text>()->text; }
    int EffectVoices() { return rt->Find("Audio/Sound/Effects")->GetComponent<AudioSource>()->voices(); }
};

}  // namespace st::test
