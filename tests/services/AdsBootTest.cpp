#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "services/AdsWorld.h"
#include "shell/GameLoader.h"

namespace st {
namespace {

// The real loader scene, with the test network standing in for the ad network.
class AdsBoot : public test::AdsWorld {
protected:
    void SetUp() override {
        AdsWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
    }
    void StartLoader() { rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/loader.json", 0)); }
    // Lets every slot of the interstitial chain report, loaded or failed, one per frame.
    void RunInterstitialChain(int slots) {
        for (int i = 0; i < slots; ++i) {
            auto ad = net->Latest(AdFormat::Interstitial);
            ASSERT_TRUE(ad) << "slot " << i << " was not requested";
            if (i % 2) ad->FailedToLoad(); else ad->Loaded();
            if (i + 1 < slots) {
                rt->Step();
                ASSERT_EQ(net->Of(AdFormat::Interstitial).size(), static_cast<size_t>(i + 2));
            }
        }
    }
};

TEST_F(AdsBoot, TheLoaderHandsOverWhenTheChainEndsAndItsTimeoutIsCancelled) {
    for (int mb : {2048, 4096}) {
        SCOPED_TRACE(mb);
        TearDown();
        SetUp();
        Device::OverrideMemory(mb);
        StartLoader();
        rt->Step();
        ASSERT_TRUE(AdsManager::Instance);
        net->CompleteInitialization();
        rt->StepSeconds(0.5f);
        ASSERT_TRUE(GameLoader::Instance->IsInvoking("LoadGame"));
        RunInterstitialChain(mb == 2048 ? 1 : 3);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
        rt->Step();  // the last report runs here: "here", "yes", then the menu loads at the frame's end
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
        EXPECT_EQ(Log::Count("here"), 1u);
        EXPECT_EQ(Log::Count("yes"), 1u);
        Make("marker");  // a second load of the menu would drop it
        rt->StepSeconds(21);
        EXPECT_NE(rt->Find("marker"), nullptr);
        EXPECT_EQ(Log::Count("GameLoader: LoadGame"), 1u);
        EXPECT_TRUE(AdsManager::Instance);  // still there, among the survivors
    }
}

TEST_F(AdsBoot, AChainEndingAfterTheTimeoutFindsNoLoader) {
    StartLoader();
    rt->Step();
    net->CompleteInitialization();
    rt->StepSeconds(20.5f);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    RunInterstitialChain(3);
    rt->Step();
    EXPECT_EQ(Log::Count("here"), 1u);
    EXPECT_FALSE(Log::Contains("yes"));
    EXPECT_EQ(Log::Count("GameLoader: LoadGame"), 1u);
}

TEST_F(AdsBoot, OfflineTheMenuLoadsAtOnceAndNoAdIsRequested) {
    Device::OverrideReachability(false);
    StartLoader();
    rt->Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(net->initializeCalls(), 0);
    EXPECT_TRUE(AdsManager::Instance);
}

}  // namespace
}  // namespace st
