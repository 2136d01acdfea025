/*
 * Runs the local ad network in a test world and checks when, on which thread and in what order its
 * events arrive. The network raises events on its own thread after a latency, and a handler passes
 * the rest of its work to the main loop, which the tests drive by stepping the runtime. The
 * fixture's settings fix latency, fill rate and units and are handed over when a network is built,
 * so tests change them before Install. A journal shared by the handlers records both sides of that
 * hand-over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdTestUnits.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdPresenter.h"
#include "platform/ads/HouseAdView.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// What an ad reported, on which thread, and when (main-loop frame of the hand-over).
struct Journal {
    // Guards raised and allOnWorker, which handlers write on the network's thread. The handled
    // list is filled only by functions run on the main loop.
    std::mutex mutex;
    std::vector<std::string> raised;  // in the order the network raised them
    // Once false it stays false, so a single event raised on the main thread is enough to fail the
    // check.
    bool allOnWorker = true;
    std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> handled;  // after the hand-over to the main loop
    // Subtracted from the frame count in each handled entry, so that runs started at different
    // frames can be compared.
    int64_t firstFrame = 0;

    // A handler as the game writes one: note the event, hand the rest to the main loop.
    std::function<void()> Note(AdNetwork& net, std::string what) {
        // Keeps the journal and the network by reference, so both have to outlive the handler. The
        // text is copied because the handler runs later.
        return [this, &net, what] {
            {
                std::lock_guard lock(mutex);
                raised.push_back(what);
                allOnWorker = allOnWorker && std::this_thread::get_id() != main;
            }
            // The lock is released by now, so it is not held during the call into the network. The
            // entry gets its frame when the main loop runs this function, not when the event was
            // raised.
            net.RunOnMainLoop([this, what] {
                handled.push_back(what + "@" + std::to_string(Time::frameCount() - firstFrame));
            });
        };
    }
};

class LocalAds : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        settings.applicationId = "test-app";
        settings.initLatencySeconds = 0.5;
        // Equal ends leave no room for chance: every load takes exactly 0.25 seconds unless a test
        // widens the range.
        settings.loadLatencyMinSeconds = settings.loadLatencyMaxSeconds = 0.25;
        settings.units = {{"b", AdFormat::Banner}, {"i", AdFormat::Interstitial}, {"r", AdFormat::Rewarded}};
    }
    // The reference is taken before the move, which leaves n empty and makes Ads the owner. The
    // settings go in here, so a change made afterwards needs another Install.
    LocalAdNetwork& Install(uint64_t seed = 7) {
        auto n = std::make_unique<LocalAdNetwork>(settings, seed, std::make_unique<HouseAdPresenter>());
        LocalAdNetwork& ref = *n;
        Ads::Install(std::move(n));
        return ref;
    }
    // Loads `count` interstitials of `unit` and says how each ended.
    std::vector<std::string> LoadMany(LocalAdNetwork& net, const std::string& unit, int count) {
        // The ads are kept until the results are in, since a destroyed ad reports nothing.
        std::vector<std::unique_ptr<InterstitialAd>> ads;
        // Sized in advance, so each handler writes to its own element and the vector never moves.
        // The handlers share ownership, so it lives as long as any of them. An ad that reports
        // nothing leaves its entry empty.
        auto results = std::make_shared<std::vector<std::string>>(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            ads.push_back(net.CreateInterstitialAd(unit));
            ads.back()->OnAdLoaded().Subscribe([results, i] { (*results)[static_cast<size_t>(i)] = "filled"; });
            ads.back()->OnAdFailedToLoad().Subscribe([results, i](const AdError& e) {
                (*results)[static_cast<size_t>(i)] = std::to_string(e.code);
            });
            ads.back()->LoadAd({});
        }
        // Well beyond the 0.25 seconds a load takes.
        rt->StepSeconds(1);
        return *results;
    }
    AdSettings settings;
    Journal journal;
};

TEST_F(LocalAds, InitialisesAfterItsLatencyOnItsOwnThread) {
    LocalAdNetwork& net = Install();
    rt->Step();
    net.Initialize([&, note = journal.Note(net, "init")](const InitializationStatus& s) {
        EXPECT_TRUE(s.ready);
        note();
    });
    // 0.45 seconds are short of the latency of 0.5; the 0.1 added next makes 0.55 and passes it.
    rt->StepSeconds(0.45f);
    EXPECT_TRUE(journal.raised.empty());
    rt->StepSeconds(0.1f);
    ASSERT_EQ(journal.raised, std::vector<std::string>{"init"});
    EXPECT_TRUE(journal.allOnWorker);
    ASSERT_EQ(journal.handled.size(), 1u);

    // Once initialised, a further call completes at the next frame.
    net.Initialize([note = journal.Note(net, "again")](const InitializationStatus&) { note(); });
    rt->Step();
    EXPECT_EQ(journal.raised.back(), "again");
}

TEST_F(LocalAds, LoadsEndAfterTheirLatencyAsTheSettingsSay) {
    // The rows also show which rule wins. With fill and failure both at 1 the load is lost with
    // code 2, so failure beats fill; an unusable unit gives code 1 even when everything fills; and
    // a test unit fills although the fill rate is 0.
    const struct {
        const char* label;
        double fill, failure;
        const char* unit;
        std::string expect;  // for every load: "filled" or the error code
    } cases[] = {
        {"always fills", 1, 0, "i", "filled"},
        {"never fills", 0, 0, "i", "3"},
        {"always lost", 1, 1, "i", "2"},
        {"unknown unit", 1, 0, "nope", "1"},
        {"unit of another format", 1, 0, "b", "1"},
        {"test units always fill", 0, 0, "ca-app-pub-3940256099942544/1033173712", "filled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        settings.fillRate = c.fill;
        settings.failureRate = c.failure;
        // Installed anew for each row, after the rates are set, because a network is built with
        // its settings.
        LocalAdNetwork& net = Install();
        // Five loads per row, so an outcome that held only now and then would be likely to show.
        for (const std::string& r : LoadMany(net, c.unit, 5)) EXPECT_EQ(r, c.expect);
    }
}

TEST_F(LocalAds, FillAndLatencyRepeatWithTheSeed) {
    settings.fillRate = 0.5;
    settings.failureRate = 0.1;
    settings.loadLatencyMinSeconds = 0.1;
    settings.loadLatencyMaxSeconds = 0.5;
    // One run on a fresh network. The returned entries hold the ad, its result and the frame: ad 5
    // filled twelve frames after the start reads "5 filled@12".
    auto run = [&](uint64_t seed) {
        LocalAdNetwork& net = Install(seed);
        std::vector<std::unique_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 30; ++i) {
            ads.push_back(net.CreateInterstitialAd("i"));
            auto name = std::to_string(i);
            ads.back()->OnAdLoaded().Subscribe(journal.Note(net, name + " filled"));
            ads.back()->OnAdFailedToLoad().Subscribe(
                [note = journal.Note(net, name + " failed")](const AdError&) { note(); });
            ads.back()->LoadAd({});
        }
        // Cleared after the loads are requested but before any frame is stepped; results reach
        // this list only through the main loop, so none of this run's are lost.
        journal.handled.clear();
        journal.firstFrame = Time::frameCount();
        rt->StepSeconds(1);
        return journal.handled;  // which, and in which frame
    };
    const auto a = run(11), b = run(11), c = run(12);
    EXPECT_EQ(a.size(), 30u);
    // Equal in results, order and frames, so the seed settles the latency as well as the fill.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int filled = 0;
    for (const auto& s : a) filled += s.find("filled") != std::string::npos;
    // Both outcomes have to occur, otherwise the runs could agree merely because every load ended
    // the same way.
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 30);
    EXPECT_TRUE(journal.allOnWorker);
}

TEST_F(LocalAds, AnInterstitialShowsAsAHouseAdThatOffersItsCloseButtonAfterTwoSeconds) {
    LocalAdNetwork& net = Install();
    auto ad = net.CreateInterstitialAd("i");
    ad->OnAdLoaded().Subscribe(journal.Note(net, "loaded"));
    ad->OnAdClosed().Subscribe(journal.Note(net, "closed"));
    // This event passes an error, while a noted handler takes no argument, so a small lambda drops
    // it.
    ad->OnAdFailedToShow().Subscribe([note = journal.Note(net, "failed to show")](const AdError&) { note(); });

    // Showing too early does not throw; it raises the failure event, which arrives by the next
    // frame.
    ad->Show();  // not loaded yet
    rt->Step();
    EXPECT_EQ(journal.raised, std::vector<std::string>{"failed to show"});
    ad->LoadAd({});
    rt->StepSeconds(0.5f);
    ASSERT_EQ(journal.raised.back(), "loaded");

    Time::SetTimeScale(0);  // a paused game: the ad runs on real time
    ad->Show();
    GameObject* shown = rt->Find("HouseAds/Interstitial");
    ASSERT_NE(shown, nullptr);
    auto* view = shown->GetComponent<HouseAdView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->unitId, "i");
    GameObject* close = rt->Find("HouseAds/Interstitial/Close");
    ASSERT_NE(close, nullptr);
    // 1.9 seconds are just short of the two after which the button appears; the 0.2 below makes
    // 2.1.
    rt->StepSeconds(1.9f);
    EXPECT_FALSE(close->activeSelf());
    view->Close();  // no button yet: nothing happens
    rt->StepSeconds(0.2f);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_TRUE(view->closable);
    view->Close();
    // The ad object is gone and the closed event raised within two frames of the accepted Close.
    rt->StepFrames(2);
    EXPECT_EQ(rt->Find("HouseAds/Interstitial"), nullptr);
    EXPECT_EQ(journal.raised.back(), "closed");

    // One load is good for one showing.
    ad->Show();  // used up until it loads again
    rt->Step();
    EXPECT_EQ(journal.raised.back(), "failed to show");
    EXPECT_TRUE(journal.allOnWorker);
    // The time scale is shared state, so it is set back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(LocalAds, ARewardedVideoCountsDownFiveSecondsThenPaysAndCloses) {
    LocalAdNetwork& net = Install();
    auto ad = net.CreateRewardedAd("r");
    ad->OnAdLoaded().Subscribe(journal.Note(net, "loaded"));
    ad->OnUserEarnedReward().Subscribe([note = journal.Note(net, "earned")](const AdReward&) { note(); });
    ad->OnAdClosed().Subscribe(journal.Note(net, "closed"));
    ad->LoadAd({});
    rt->StepSeconds(0.5f);
    ad->Show();
    auto* view = rt->Find("HouseAds/Rewarded")->GetComponent<HouseAdView>();
    EXPECT_EQ(view->secondsLeft, 5);
    rt->StepSeconds(2.5f);
    // The seconds left are rounded up: after 2.5 of 5 seconds, 2.5 remain and 3 is shown.
    EXPECT_EQ(view->secondsLeft, 3);
    rt->StepSeconds(2.4f);
    // At 4.9 seconds nothing has been paid yet. The next 0.2 pass the five-second mark, and the
    // reward comes before the closing.
    EXPECT_EQ(journal.raised, std::vector<std::string>{"loaded"});
    rt->StepSeconds(0.2f);
    EXPECT_EQ(journal.raised, (std::vector<std::string>{"loaded", "earned", "closed"}));
    EXPECT_EQ(rt->Find("HouseAds/Rewarded"), nullptr);
}

TEST_F(LocalAds, ABannerIsOnScreenWhileVisibleAndLoadedAndGoesWithItsView) {
    LocalAdNetwork& net = Install();
    auto view = net.CreateBannerView("b", AdSize::AnchoredAdaptive(1920), AdPosition::Bottom);
    auto rect = net.CreateBannerView("b", AdSize::MediumRectangle(), AdPosition::TopRight);
    view->OnBannerAdLoaded().Subscribe(journal.Note(net, "loaded"));
    // The numbers in the names follow the order of creation across both sizes, so the second view
    // is Rectangle-2 and not Rectangle-1.
    GameObject* strip = rt->Find("HouseAds/Banner-1");
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(rt->Find("HouseAds/Rectangle-2"), nullptr);
    // Visible by its own setting but not loaded yet, and a banner needs both to be on screen.
    EXPECT_FALSE(strip->activeSelf());
    view->LoadAd({});
    rt->StepSeconds(0.5f);
    EXPECT_TRUE(strip->activeSelf());  // views start visible
    view->Hide();
    // Hide and Show take effect at once, with no frame in between, and the loaded ad is kept.
    EXPECT_FALSE(strip->activeSelf());
    view->Show();
    EXPECT_TRUE(strip->activeSelf());
    rect->LoadAd({});
    rect->Destroy();  // gone before its result: no event, no object
    rt->StepSeconds(0.5f);
    EXPECT_EQ(rt->Find("HouseAds/Rectangle-2"), nullptr);
    // Deleting the view is enough to remove its banner; no Destroy call is needed first.
    view.reset();
    rt->Step();
    EXPECT_EQ(rt->Find("HouseAds/Banner-1"), nullptr);
    // Loaded is raised once for the one load; hiding and showing do not raise it again.
    EXPECT_EQ(journal.raised, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAds, ADestroyedAdRaisesNothingEvenWithAResultOnTheWay) {
    LocalAdNetwork& net = Install();
    auto ad = net.CreateRewardedAd("r");
    ad->OnAdLoaded().Subscribe(journal.Note(net, "loaded"));
    ad->LoadAd({});
    // 0.1 of the 0.25 seconds have passed, so the result is still pending when the ad is
    // destroyed. The full second afterwards gives a late event time to appear.
    rt->StepSeconds(0.1f);
    ad->Destroy();
    rt->StepSeconds(1);
    EXPECT_TRUE(journal.raised.empty());
}

}  // namespace
}  // namespace st
