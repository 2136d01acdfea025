#pragma once
#include <memory>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/ads/TestAdBackend.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/TestAnalyticsBackend.h"
#include "services/AdsManager.h"
#include "services/RewardHooks.h"
#include "support/TestWorld.h"

namespace st::test {

// A world with the test ad network and the test analytics back-end installed, online, on a
// 4096 MB device unless a test says otherwise.
class AdsWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto n = std::make_unique<TestAdBackend>();
        net = n.get();
        Ads::Install(std::move(n));
        auto a = std::make_unique<TestAnalyticsBackend>();
        analytics = a.get();
        Analytics::Install(std::move(a));
        Device::OverrideMemory(4096);
        Device::OverrideReachability(true);
        RewardHooks::UnbindAll();
    }
    void TearDown() override {
        rt.reset();  // the manager and its ads, then the network and the back-end
        RewardHooks::UnbindAll();
        TestWorld::TearDown();
    }

    // A manager with its cover, like the loader scene's, awake but not yet started.
    AdsManager* MakeManager(int banners = 2, int rects = 2, int interstitials = 3) {
        GameObject* go = Make("AdsManager");
        cover = Make("Cover", go);
        cover->SetActive(false);
        go->SetActive(false);  // fields first, then wake, as a scene load does
        auto* m = go->AddComponent<AdsManager>();
        for (int i = 0; i < banners; ++i) m->bannerReferences.emplace_back().bannerID = "banner-" + std::to_string(i);
        for (int i = 0; i < rects; ++i) m->rectBannerReference.emplace_back().rectBannerID = "rect-" + std::to_string(i);
        for (int i = 0; i < interstitials; ++i)
            m->interstitialReferences.emplace_back().interstitialId = "inter-" + std::to_string(i);
        m->rewardedVideoAdID = "rewarded";
        m->coverForInterstitial = cover;
        go->SetActive(true);
        return m;
    }
    // Started, with the network initialised and every load request of start-up made (each
    // slot's request waits for the slot before it to report).
    AdsManager* Boot(int banners = 2, int rects = 2, int interstitials = 3) {
        AdsManager* m = MakeManager(banners, rects, interstitials);
        rt->Step();  // Start: initialise
        net->CompleteInitialization();
        rt->StepSeconds(0.25f);  // banners, 0.05 s later rectangles, 0.1 s later interstitials
        return m;
    }
    std::shared_ptr<TestAd> Ad(AdFormat f, const std::string& unit) const { return net->Latest(f, unit); }
    std::shared_ptr<TestAd> Inter(int i) const { return Ad(AdFormat::Interstitial, "inter-" + std::to_string(i)); }
    std::shared_ptr<TestAd> Banner(int i) const { return Ad(AdFormat::Banner, "banner-" + std::to_string(i)); }
    std::shared_ptr<TestAd> Rect(int i) const { return Ad(AdFormat::Banner, "rect-" + std::to_string(i)); }
    std::shared_ptr<TestAd> Rewarded() const { return net->Latest(AdFormat::Rewarded); }
    // Raises the loaded event of every slot of the chain, one after another, as they are requested.
    void LoadAllSlots(int banners, int rects, int interstitials) {
        for (int i = 0; i < banners; ++i) {
            Banner(i)->Loaded();
            rt->Step();
        }
        for (int i = 0; i < rects; ++i) {
            Rect(i)->Loaded();
            rt->Step();
        }
        for (int i = 0; i < interstitials; ++i) {
            Inter(i)->Loaded();
            rt->Step();
        }
    }

    TestAdBackend* net = nullptr;
    TestAnalyticsBackend* analytics = nullptr;
    GameObject* cover = nullptr;
};

}  // namespace st::test
