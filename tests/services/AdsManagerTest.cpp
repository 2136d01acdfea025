/*
 * Drives the ads manager against a test ad network and a test analytics service, and checks
 * loading, showing, rewards and event logging. Ad reports such as Loaded or Closed are only queued
 * when a test raises them; the manager acts on them in the next frame, which is why most reports
 * are followed by a step. Banners, rectangles and interstitials each load as a chain in which a
 * slot's first report starts the next slot. Rewarded videos load on request against a timeout.
 * Analytics results, by contrast, take effect without a frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "services/AdsManager.h"
#include "services/AdsWorld.h"

namespace st {
namespace {

// Boot takes the number of banner, rectangle and interstitial slots, in that order. Banner(i),
// Rect(i) and Inter(i) look up the ad a slot holds now, so after a new request they return another
// object; a test that wants to follow the replaced ad has to keep its own copy.
class AdsManagerTest : public test::AdsWorld {};

// ---- start-up by device memory ----

TEST_F(AdsManagerTest, MemoryDecidesHowManyInterstitialSlotsLoadAndWhetherAnythingStarts) {
    // At start-up 1024 still belongs to the tier that starts nothing, so both 900 and 1024 leave
    // the slots empty.
    const struct {
        int mb;
        size_t slots;
        bool starts;  // ad network initialised and analytics check started at start-up
    } tiers[] = {{900, 0, false}, {1024, 0, false}, {2048, 1, true}, {3072, 2, true}, {4096, 3, true}};
    for (const auto& t : tiers) {
        SCOPED_TRACE(t.mb);
        // The fixture has already been set up once when the loop begins, so each pass tears down
        // first and sets up again. The calls stay paired, and each memory size gets a fresh
        // runtime, network and log.
        TearDown();
        SetUp();
        Device::OverrideMemory(t.mb);
        AdsManager* m = MakeManager();
        rt->Step();
        EXPECT_TRUE(Log::Contains("memory Size = " + std::to_string(t.mb)));
        EXPECT_EQ(m->interstitialReferences.size(), t.slots);
        EXPECT_EQ(net->initializeCalls(), t.starts ? 1 : 0);
        EXPECT_EQ(analytics->checksStarted(), t.starts ? 1 : 0);
        if (!t.starts) {
            // Show requests find nothing and do nothing; the banner loop turns over empty slots.
            m->ShowInterstitialAd();
            m->ShowRectBannerAd();
            m->HideRectBannerAd();
            rt->StepSeconds(2);
            EXPECT_TRUE(net->ads().empty());
            EXPECT_EQ(net->initializeCalls(), 0);
            EXPECT_FALSE(m->_isBannerShowing);
            EXPECT_EQ(m->_rectBannerLoadedIndex, 0);
        }
    }
}

TEST_F(AdsManagerTest, EachOperationHasItsOwnMemoryThreshold) {
    AdsManager* m = Boot();
    // With every slot loaded and the analytics check completed, only the memory value can hold an
    // operation back.
    LoadAllSlots(2, 2, 3);
    // Rectangles need 1000, interstitials and events need 1024, and the limit itself passes in
    // each case. The value 1023.5 shows that the size is compared as a fraction, not rounded up to
    // 1024.
    const struct {
        float mb;
        bool rectangle, interstitial, event;
    } cases[] = {{999, false, false, false}, {1000, true, false, false}, {1023.5f, true, false, false},
                 {1024, true, true, true}};
    analytics->CompleteCheck(DependencyStatus::Available);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mb);
        // The field is overwritten after start-up, so the threshold changes while the slots and
        // their ads stay as they were loaded.
        m->_memorySize = c.mb;
        const int rectShows = Rect(0)->shows + Rect(1)->shows;
        const int interShows = Inter(0)->shows;
        const size_t events = analytics->events().size();
        m->ShowRectBannerAd();
        m->ShowInterstitialAd();
        m->LogEvent("user_at_main_menu");
        // Hiding can move the manager on to the other rectangle, so the shows of both are added up
        // instead of expecting a particular one.
        EXPECT_EQ(Rect(0)->shows + Rect(1)->shows - rectShows, c.rectangle ? 1 : 0);
        EXPECT_EQ(Inter(0)->shows - interShows, c.interstitial ? 1 : 0);
        EXPECT_EQ(analytics->events().size() - events, c.event ? 1u : 0u);
        m->HideRectBannerAd();  // no memory test
        EXPECT_FALSE(m->_isBannerShowing);
    }
}

TEST_F(AdsManagerTest, TestModeWritesThePublishedTestUnitsIntoEverySlot) {
    GameObject* go = Make("AdsManager");
    // The object is inactive while the component is added, which leaves time to size the slot
    // lists before the manager wakes. No frame is stepped afterwards: the ids have to be in place
    // as soon as the object is activated.
    go->SetActive(false);
    auto* m = go->AddComponent<AdsManager>();
    m->bannerReferences.resize(2);
    m->rectBannerReference.resize(1);
    m->interstitialReferences.resize(3);
    m->isShowTestAds = true;
    go->SetActive(true);
    for (auto& b : m->bannerReferences) EXPECT_EQ(b.bannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(m->rectBannerReference[0].rectBannerID, "ca-app-pub-3940256099942544/6300978111");
    for (auto& i : m->interstitialReferences) EXPECT_EQ(i.interstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(m->rewardedVideoAdID, "ca-app-pub-3940256099942544/5224354917");
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndLeavesTheFirstInCharge) {
    AdsManager* first = MakeManager();
    rt->Step();
    GameObject* again = Make("AdsManager2");
    auto* second = again->AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance.get(), first);
    // The first manager stays in charge from the moment the second is added, but the second
    // object's removal is given two frames to take effect.
    rt->StepFrames(2);
    EXPECT_EQ(rt->Find("AdsManager2"), nullptr);
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_EQ(net->initializeCalls(), 1);  // the second one never started anything
    EXPECT_EQ(Log::Count("memory Size = "), 1u);
    (void)second;
}

TEST_F(AdsManagerTest, SurvivesSceneLoads) {
    AdsManager* m = MakeManager();
    rt->Step();
    // Ordinary objects go with their scene. The manager has to come through with its child
    // objects, so the cover is looked up as well as the instance.
    rt->NewScene("menu", 1);
    rt->Step();
    EXPECT_EQ(AdsManager::Instance.get(), m);
    EXPECT_NE(rt->Find("AdsManager/Cover"), nullptr);
}

// ---- offline start ----

TEST_F(AdsManagerTest, OfflineStartInitialisesNothingUntilTheFirstInterstitialRequest) {
    Device::OverrideReachability(false);
    AdsManager* m = MakeManager();
    rt->Step();
    EXPECT_EQ(net->initializeCalls(), 0);
    EXPECT_EQ(analytics->checksStarted(), 0);

    // A rewarded request cancels at once: the cover goes up and straight down again.
    m->ShowRewardedVideoAd();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(m->_canShowRewarded);
    EXPECT_FALSE(m->IsInvoking("CheckIfCanShowVideo"));
    m->LogEvent("user_at_main_menu");
    EXPECT_EQ(analytics->checksStarted(), 0);  // no check while offline

    Device::OverrideReachability(true);
    m->ShowInterstitialAd();
    m->ShowInterstitialAd();  // a second request before the network has answered
    EXPECT_EQ(net->initializeCalls(), 2);
    EXPECT_TRUE(net->ads().empty());
    // After this the groups start in turn: the banner in the next frame, the rectangle within 0.05
    // s and the interstitial within another 0.1 s. The negative checks in between fix that order.
    net->CompleteInitialization();
    rt->Step();
    EXPECT_TRUE(m->_adsInitialized);
    ASSERT_TRUE(Banner(0));
    EXPECT_FALSE(Rect(0));
    rt->StepSeconds(0.05f);
    ASSERT_TRUE(Rect(0));
    EXPECT_FALSE(Inter(0));
    rt->StepSeconds(0.1f);
    ASSERT_TRUE(Inter(0));
    // Two completions started one loading, not two chains side by side.
    EXPECT_EQ(net->Of(AdFormat::Interstitial).size(), 1u);
    EXPECT_EQ(net->Of(AdFormat::Banner).size(), 2u);
    EXPECT_FALSE(net->Latest(AdFormat::Rewarded));  // not preloaded
}

TEST_F(AdsManagerTest, StartUpGroupsAreSpreadOverRealTimeSoAPauseDoesNotHoldThem) {
    MakeManager();
    rt->Step();
    // With the time scale at 0 game time stands still while the runtime still steps, so delays
    // counted in game time would never run out here.
    Time::SetTimeScale(0);
    net->CompleteInitialization();
    rt->StepSeconds(0.25f);
    EXPECT_TRUE(Banner(0));
    EXPECT_TRUE(Rect(0));
    EXPECT_TRUE(Inter(0));
    // The time scale is set through a static call and not on this manager, so the test puts it
    // back.
    Time::SetTimeScale(1);
}

// ---- load chains ----

TEST_F(AdsManagerTest, BannersLoadOneAfterAnotherEachOnceAndStayHiddenUntilShown) {
    Boot(3, 0, 0);
    ASSERT_EQ(net->Of(AdFormat::Banner).size(), 1u);
    auto b0 = Banner(0);
    EXPECT_EQ(b0->loads, 1);
    EXPECT_FALSE(b0->visible);  // hidden at once
    EXPECT_EQ(b0->position, AdPosition::Bottom);
    EXPECT_EQ(b0->size.kind, AdSize::Kind::AnchoredAdaptive);
    EXPECT_EQ(b0->size.width, Screen::width());

    // A failure passes the chain on just as a success does; otherwise one empty slot would block
    // all those behind it.
    b0->FailedToLoad();
    rt->Step();
    ASSERT_TRUE(Banner(1));
    EXPECT_FALSE(Banner(2));
    b0->Loaded();  // a later report of the same slot passes nothing on
    rt->Step();
    EXPECT_FALSE(Banner(2));
    Banner(1)->Loaded();
    rt->Step();
    ASSERT_TRUE(Banner(2));
    Banner(2)->FailedToLoad();
    rt->StepSeconds(1);
    EXPECT_EQ(net->Of(AdFormat::Banner).size(), 3u);  // failed slots are not retried
    EXPECT_EQ(b0->loads, 1);
}

TEST_F(AdsManagerTest, RectanglesChainTheSameWayAtTheTopRight) {
    Boot(0, 3, 0);
    auto r0 = Rect(0);
    ASSERT_TRUE(r0);
    EXPECT_EQ(r0->position, AdPosition::TopRight);
    EXPECT_EQ(r0->size.kind, AdSize::Kind::MediumRectangle);
    EXPECT_FALSE(r0->visible);
    EXPECT_FALSE(Rect(1));
    r0->Loaded();
    rt->Step();
    ASSERT_TRUE(Rect(1));
    Rect(1)->FailedToLoad();
    rt->Step();
    EXPECT_TRUE(Rect(2));
}

TEST_F(AdsManagerTest, TheInterstitialChainEndsAfterTheLastSlotsFirstReport) {
    AdsManager* m = Boot(0, 0, 3);
    EXPECT_EQ(net->Of(AdFormat::Interstitial).size(), 1u);
    Inter(0)->Loaded();
    rt->Step();
    ASSERT_TRUE(Inter(1));
    Inter(1)->FailedToLoad();
    rt->Step();
    ASSERT_TRUE(Inter(2));
    // Two of the three slots have reported by now, so the end of the chain must not have been
    // announced yet.
    EXPECT_FALSE(Log::Contains("here"));
    Inter(2)->Loaded();
    rt->Step();
    EXPECT_EQ(Log::Count("here"), 1u);
    EXPECT_FALSE(Log::Contains("yes"));  // no loader in this world
    // The index ends at the slot count, one past the last valid slot.
    EXPECT_EQ(m->_loadIndex, 3);
    // The flags are copied into one vector so that a mismatch prints all three together.
    const std::vector<bool> loaded{m->interstitialReferences[0].isInterstitialLoaded,
                                   m->interstitialReferences[1].isInterstitialLoaded,
                                   m->interstitialReferences[2].isInterstitialLoaded};
    EXPECT_EQ(loaded, (std::vector<bool>{true, false, true}));
    // The chain is over, so a repeated report from the last slot must not announce its end a
    // second time.
    Inter(2)->Loaded();
    rt->Step();
    EXPECT_EQ(Log::Count("here"), 1u);
}

// ---- interstitial show ----

TEST_F(AdsManagerTest, ShowWalksTheSlotsInOrderReRequestingEveryUnloadedOneBeforeTheShownOne) {
    AdsManager* m = Boot(0, 0, 3);
    Inter(0)->FailedToLoad();
    rt->Step();
    Inter(1)->Loaded();
    rt->Step();
    Inter(2)->Loaded();
    rt->Step();
    // The cover is taken down by hand, so the check after the show would notice if an interstitial
    // raised it. At this point slot 0 has failed and slots 1 and 2 are loaded.
    cover->SetActive(false);

    auto old0 = Inter(0);
    m->ShowInterstitialAd();
    EXPECT_TRUE(old0->destroyed);
    EXPECT_NE(Inter(0), old0);
    EXPECT_EQ(Inter(0)->loads, 1);
    EXPECT_EQ(Inter(1)->shows, 1);
    // The walk stops at the first loaded slot, so slot 2 is neither shown nor requested again and
    // stays ready for a later request.
    EXPECT_EQ(Inter(2)->shows, 0);
    EXPECT_FALSE(cover->activeSelf());  // no cover for interstitials

    // Closing removes the cover and loads the slot again.
    cover->SetActive(true);
    auto shown = Inter(1);
    shown->Closed();
    // The close report does three things in this frame: it lowers the cover, clears the loaded
    // flag and replaces the used ad with a new request.
    rt->Step();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(m->interstitialReferences[1].isInterstitialLoaded);
    EXPECT_TRUE(shown->destroyed);
    EXPECT_EQ(Inter(1)->loads, 1);

    // Next request: both unloaded slots again, then slot 3.
    auto again0 = Inter(0), again1 = Inter(1);
    m->ShowInterstitialAd();
    EXPECT_TRUE(again0->destroyed);
    EXPECT_TRUE(again1->destroyed);
    EXPECT_EQ(Inter(2)->shows, 1);

    // A failed show only removes the cover; the slot stays marked loaded and is tried again.
    cover->SetActive(true);
    Inter(2)->FailedToShow();
    rt->Step();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(m->interstitialReferences[2].isInterstitialLoaded);
    m->ShowInterstitialAd();
    EXPECT_EQ(Inter(2)->shows, 2);
}

TEST_F(AdsManagerTest, WithNothingLoadedEverySlotIsRequestedAgainAndNothingShows) {
    AdsManager* m = Boot(0, 0, 3);
    for (int i = 0; i < 3; ++i) {
        Inter(i)->FailedToLoad();
        rt->Step();
    }
    const size_t before = net->Of(AdFormat::Interstitial).size();
    m->ShowInterstitialAd();
    // The network's list keeps replaced ads too, so the count grows from 3 to 6: one new request
    // for each slot.
    EXPECT_EQ(net->Of(AdFormat::Interstitial).size(), before + 3);
    for (auto& a : net->Of(AdFormat::Interstitial)) EXPECT_EQ(a->shows, 0);
}

TEST_F(AdsManagerTest, AResultOfAReplacedRequestIsIgnored) {
    AdsManager* m = Boot(0, 0, 1);
    auto first = Inter(0);
    first->Loaded();  // handed to the main loop, not yet run ...
    m->ShowInterstitialAd();  // ... when a show request replaces the still unloaded slot
    // The queued report belongs to an ad the slot no longer holds. If it were accepted, the slot
    // would be marked loaded while its new ad is still on the way, and a later show would pick an
    // ad that is not there yet.
    rt->Step();
    EXPECT_FALSE(m->interstitialReferences[0].isInterstitialLoaded);
    EXPECT_FALSE(Log::Contains("here"));  // the chain waits for the slot's current ad
    Inter(0)->Loaded();
    rt->Step();
    EXPECT_TRUE(m->interstitialReferences[0].isInterstitialLoaded);
    EXPECT_TRUE(Log::Contains("here"));
}

// ---- medium rectangle ----

TEST_F(AdsManagerTest, RectangleShowsOnceUntilHiddenAndEachHideMovesToTheNextSlot) {
    AdsManager* m = Boot(0, 2, 0);
    m->ShowRectBannerAd();  // slot 2 has no view yet: slot 1 is shown although not loaded
    m->ShowRectBannerAd();
    // The second request finds a rectangle already up and adds no further show.
    EXPECT_EQ(Rect(0)->shows, 1);
    EXPECT_TRUE(Rect(0)->visible);
    m->HideRectBannerAd();
    EXPECT_FALSE(Rect(0)->visible);
    EXPECT_EQ(m->_rectBannerLoadedIndex, 1);

    // Slot 2 has no view: show does nothing, hide keeps the index.
    m->ShowRectBannerAd();
    EXPECT_FALSE(m->_isBannerShowing);
    m->HideRectBannerAd();
    EXPECT_EQ(m->_rectBannerLoadedIndex, 1);

    // This report passes the chain on and so creates the view of the second slot, which the next
    // show needs.
    Rect(0)->Loaded();
    rt->Step();
    m->ShowRectBannerAd();
    EXPECT_EQ(Rect(1)->shows, 1);
    // With two slots the index goes from 1 back to 0 here.
    m->HideRectBannerAd();
    m->ShowRectBannerAd();  // round again
    EXPECT_EQ(Rect(0)->shows, 2);
    EXPECT_EQ(m->_rectBannerLoadedIndex, 0);
}

TEST_F(AdsManagerTest, WithoutSlotsTheRectangleAndBannerLoopDoNothing) {
    AdsManager* m = Boot(0, 0, 1);
    m->ShowRectBannerAd();
    m->HideRectBannerAd();
    // Five seconds give the banner loop many turns over an empty list; an index taken from a slot
    // count of zero would show up as a logged exception.
    rt->StepSeconds(5);
    EXPECT_FALSE(m->_isBannerShowing);
    EXPECT_FALSE(Log::Contains("exception"));
}

// ---- bottom banner rotation ----

TEST_F(AdsManagerTest, BannersRotateThirtySecondsEachAndStandStillWhileTheGameIsPaused) {
    AdsManager* m = Boot(2, 0, 0);
    Banner(0)->Loaded();
    rt->Step();
    Banner(1)->Loaded();
    // Packs both views into one number: 0 for none, 1 for the first, 2 for the second and 3 for
    // both. While exactly one is up, the value minus 1 is its slot index.
    auto shown = [&] { return (Banner(0)->visible ? 1 : 0) + (Banner(1)->visible ? 2 : 0); };
    // The test does not assume which slot the loop reaches first; it waits up to 60 frames and
    // derives the other slot from the one it finds.
    for (int i = 0; i < 60 && shown() == 0; ++i) rt->Step();  // the loop reaches a loaded slot
    ASSERT_NE(shown(), 0);
    ASSERT_NE(shown(), 3);
    const int first = shown() - 1, second = 1 - first;
    EXPECT_EQ(m->_bannerLoadedIndex, first);

    rt->StepSeconds(20);
    Time::SetTimeScale(0);  // paused: the banner stays up
    // Sixty seconds are twice a banner's turn, so a turn measured in real time would have ended
    // here.
    rt->StepSeconds(60);
    EXPECT_EQ(shown(), first + 1);
    Time::SetTimeScale(1);
    // Game time now stands at 20 + 9.9 = 29.9 seconds, just short of the turn's end; the next 0.2
    // takes it to 30.1.
    rt->StepSeconds(9.9f);
    EXPECT_EQ(shown(), first + 1);
    rt->StepSeconds(0.2f);  // 30 s of game time
    EXPECT_EQ(shown(), 0);
    // The gap runs from about 30.0 to 30.3, and this step reaches 30.4, when the other banner is
    // up.
    rt->StepSeconds(0.3f);  // and a 0.3 s gap
    EXPECT_EQ(shown(), second + 1);
    EXPECT_EQ(m->_bannerLoadedIndex, second);
}

TEST_F(AdsManagerTest, TheBannerLoopStopsWhileTheManagerIsDisabled) {
    AdsManager* m = Boot(1, 0, 0);
    Banner(0)->Loaded();
    rt->StepSeconds(1);
    ASSERT_TRUE(Banner(0)->visible);
    m->SetEnabled(false);
    // Longer than one 30-second turn, so a loop that was still running would have hidden the
    // banner by now.
    rt->StepSeconds(40);
    EXPECT_TRUE(Banner(0)->visible);  // the loop was stopped by name; nothing hid it
    // The single hide dates from loading, when a new view is hidden at once.
    EXPECT_EQ(Banner(0)->hides, 1);
    m->SetEnabled(true);
    rt->StepSeconds(1);
    // Enabling the manager starts the loop again from its beginning, which shows the banner a
    // second time although it was never taken down.
    EXPECT_EQ(Banner(0)->shows, 2);
}

// ---- rewarded video ----

TEST_F(AdsManagerTest, ARewardedVideoThatLoadsInTimeIsShownAndPays) {
    AdsManager* m = Boot(0, 0, 0);
    m->ShowRewardedVideoAd();
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_TRUE(m->_canShowRewarded);
    // The pending call is the timeout. It has to be cancelled once the video shows, or it would
    // fire while the video plays.
    EXPECT_TRUE(m->IsInvoking("CheckIfCanShowVideo"));
    auto ad = Rewarded();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->unitId, "rewarded");
    EXPECT_EQ(ad->loads, 1);

    rt->StepSeconds(5);
    ad->Loaded();
    rt->Step();
    EXPECT_EQ(ad->shows, 1);
    EXPECT_FALSE(m->IsInvoking("CheckIfCanShowVideo"));
    EXPECT_TRUE(cover->activeSelf());  // up while the video plays
    // Both reports wait in the queue and are handled in the same frame, in the order in which they
    // were raised.
    ad->EarnedReward();
    ad->Closed();
    rt->Step();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(m->_rewardedLoaded);
}

TEST_F(AdsManagerTest, ARewardedVideoTimesOutAtTwentySecondsAndALateOneShowsAtTheNextRequest) {
    AdsManager* m = Boot(0, 0, 0);
    m->ShowRewardedVideoAd();
    auto ad = Rewarded();
    // 19.9 and then 20.1 seconds lie on either side of the 20-second limit.
    rt->StepSeconds(19.9f);
    EXPECT_TRUE(cover->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(m->_canShowRewarded);

    rt->StepSeconds(5);  // loads at 25 s: nothing is shown
    ad->Loaded();
    rt->Step();
    // The timeout has withdrawn the permission to show, so a late ad is only remembered as loaded.
    // That keeps a video from opening over whatever the player is doing by then.
    EXPECT_EQ(ad->shows, 0);
    EXPECT_TRUE(m->_rewardedLoaded);

    m->ShowRewardedVideoAd();  // shown at once, no timer, no new request
    EXPECT_EQ(ad->shows, 1);
    EXPECT_FALSE(m->IsInvoking("CheckIfCanShowVideo"));
    EXPECT_EQ(net->Of(AdFormat::Rewarded).size(), 1u);
    EXPECT_TRUE(cover->activeSelf());
}

TEST_F(AdsManagerTest, AFailedRewardedVideoTakesTheCoverDown) {
    AdsManager* m = Boot(0, 0, 0);
    // Both passes use the same manager, so the second also shows that a failed load leaves it able
    // to request and show another video.
    for (bool atShow : {false, true}) {
        SCOPED_TRACE(atShow);
        m->ShowRewardedVideoAd();
        auto ad = Rewarded();
        if (atShow) {
            ad->Loaded();
            rt->Step();
            // An assertion, because a failure to show means nothing unless the ad was shown first.
            ASSERT_EQ(ad->shows, 1);
            ad->FailedToShow();
        } else {
            ad->FailedToLoad();
        }
        rt->Step();
        EXPECT_FALSE(cover->activeSelf());
        EXPECT_FALSE(m->_canShowRewarded);
        EXPECT_FALSE(m->_rewardedLoaded);
        EXPECT_FALSE(m->IsInvoking("CheckIfCanShowVideo"));
    }
}

TEST_F(AdsManagerTest, ANewRequestRetiresTheRewardedAdItReplaces) {
    AdsManager* m = Boot(0, 0, 0);
    m->ShowRewardedVideoAd();
    auto first = Rewarded();
    // 21 seconds take the first request past its timeout with the ad still not loaded, so the next
    // request has nothing to show and must ask for a new one.
    rt->StepSeconds(21);
    m->ShowRewardedVideoAd();
    EXPECT_TRUE(first->destroyed);
    first->Loaded();  // a retired ad raises nothing
    rt->Step();
    EXPECT_FALSE(m->_rewardedLoaded);
    EXPECT_EQ(Rewarded()->shows, 0);
}

// ---- reward dispatch ----

class RewardTaker : public Component {
public:
    std::vector<std::string> paid;
    // The thread of the latest payment, kept so that a test can tell whether a reward was paid on
    // the main loop or on the network's thread.
    std::thread::id paidOn;
    void Skip() { Pay("skip"); }
    void Triple() { Pay("triple"); }
    void Revive() { Pay("revive"); }

private:
    // Records the operation and the calling thread together, so both describe the same call.
    void Pay(const char* what) {
        paid.push_back(what);
        paidOn = std::this_thread::get_id();
    }
};
ST_COMPONENT(RewardTaker) {}

TEST_F(AdsManagerTest, TheRewardGoesToTheOperationOfTheRewardIdWhileItsManagerExists) {
    AdsManager* m = Boot(0, 0, 0);
    auto* level = Make("LevelManager")->AddComponent<RewardTaker>();
    auto* checkpoints = Make("CheckPointManager")->AddComponent<RewardTaker>();
    // Two operations lead to the level object and one to the checkpoint object, so a reward that
    // goes to the wrong manager shows up in the wrong list.
    RewardHooks::skipLevel.Bind(*level, &RewardTaker::Skip);
    RewardHooks::get3TimesClearReward.Bind(*level, &RewardTaker::Triple);
    RewardHooks::reviveWithVideoAd.Bind(*checkpoints, &RewardTaker::Revive);

    // Ids 1 and 2 belong to the level, 3 to the checkpoints; 0 and 4 lie just outside the range
    // and must pay nobody.
    const struct {
        int rewardId;
        std::vector<std::string> level, checkpoints;
    } cases[] = {{1, {"skip"}, {}}, {2, {"triple"}, {}}, {3, {}, {"revive"}}, {0, {}, {}}, {4, {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewardId);
        // The same two takers serve every case, so their lists are emptied first.
        level->paid.clear();
        checkpoints->paid.clear();
        m->ShowRewardedVideoAd();
        m->rewardId = c.rewardId;  // callers set it right after the request
        Rewarded()->Loaded();
        rt->Step();
        Rewarded()->EarnedReward();
        EXPECT_TRUE(level->paid.empty());  // nothing acts on the network's side of the hand-over
        rt->Step();
        EXPECT_EQ(level->paid, c.level);
        EXPECT_EQ(checkpoints->paid, c.checkpoints);
        // Closing clears the loaded flag, so the next case starts with a new request and not with
        // a leftover ad.
        Rewarded()->Closed();
        rt->Step();
    }

    // The gameplay scene is gone: its hooks lead nowhere.
    rt->NewScene("menu", 1);
    m->ShowRewardedVideoAd();
    m->rewardId = 1;
    Rewarded()->Loaded();
    rt->Step();
    Rewarded()->EarnedReward();
    EXPECT_NO_THROW(rt->Step());
    EXPECT_FALSE(RewardHooks::skipLevel.Invoke());
}

// ---- hand-over from the network's threads ----

TEST_F(AdsManagerTest, EventsFromOtherThreadsRunOnTheMainLoopInArrivalOrder) {
    AdsManager* m = Boot(0, 0, 0);
    auto* level = Make("LevelManager")->AddComponent<RewardTaker>();
    RewardHooks::skipLevel.Bind(*level, &RewardTaker::Skip);
    m->ShowRewardedVideoAd();
    m->rewardId = 1;
    auto ad = Rewarded();
    // Loaded, earned, closed, each from a thread of its own, one after another; only the
    // arrival order tells the main loop which came first.
    for (int step = 0; step < 3; ++step) {
        std::thread t([&, step] {
            if (step == 0) ad->Loaded();
            if (step == 1) ad->EarnedReward();
            if (step == 2) ad->Closed();
        });
        // Joining before the next thread starts fixes the arrival order; with all three running at
        // once the order would be left to chance.
        t.join();
    }
    // All three reports have arrived, but without a frame none has had an effect: the ad is not
    // shown and the cover is still up.
    EXPECT_EQ(ad->shows, 0);
    EXPECT_TRUE(cover->activeSelf());
    rt->Step();
    // Loaded first (shown), then paid, then closed: a closed handled before loaded would leave
    // the ad marked loaded.
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(level->paid, std::vector<std::string>{"skip"});
    // The test body runs on the thread that steps the runtime, so equal ids show that the reward
    // was paid there and not on the reporting thread.
    EXPECT_EQ(level->paidOn, std::this_thread::get_id());
    EXPECT_FALSE(m->_rewardedLoaded);
    EXPECT_FALSE(cover->activeSelf());
}

// ---- cover and dummy loading ----

TEST_F(AdsManagerTest, DummyLoadingCoversTheScreenWithTheRectangleForThreeSeconds) {
    AdsManager* m = Boot(0, 1, 0);
    m->PlayDummyLoading();
    EXPECT_TRUE(cover->activeSelf());
    // The rectangle goes up although its slot has not reported a load; having a view is enough.
    EXPECT_TRUE(Rect(0)->visible);
    // 2.9 and then 3.1 seconds lie on either side of the three-second end.
    rt->StepSeconds(2.9f);
    EXPECT_TRUE(cover->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(Rect(0)->visible);
    EXPECT_FALSE(m->_isBannerShowing);
}

// ---- analytics ----

TEST_F(AdsManagerTest, EventsBeforeTheCheckCompletesAreDroppedAndEachStartsAnotherCheck) {
    AdsManager* m = MakeManager();
    rt->Step();
    EXPECT_EQ(analytics->checksStarted(), 1);
    m->LogEvent("user_at_main_menu");
    m->LogEvent("user_at_levels_panel");
    // Start-up begins one check and each of the two early events begins another, which makes
    // three.
    EXPECT_EQ(analytics->checksStarted(), 3);
    EXPECT_FALSE(m->_analyticsInitialized());
    // This is the status before any check has reported, so it does not mean that one has failed.
    EXPECT_EQ(m->_dependencyStatus(), DependencyStatus::UnavailableOther);

    // A check that fails leaves the wrapper waiting; the next event tries again.
    std::thread([&] { analytics->CompleteCheck(DependencyStatus::UnavailableUpdating); }).join();
    // No frame is stepped between the report and this read: the result is taken on the reporting
    // thread, and the join makes sure it is there.
    EXPECT_EQ(m->_dependencyStatus(), DependencyStatus::UnavailableUpdating);
    EXPECT_FALSE(m->_analyticsInitialized());

    std::thread([&] { analytics->CompleteCheck(DependencyStatus::Available); }).join();
    EXPECT_TRUE(m->_analyticsInitialized());
    EXPECT_TRUE(analytics->collectionEnabled());
    // A later check that reports trouble does not switch collection off again.
    std::thread([&] { analytics->CompleteCheck(DependencyStatus::UnavailableOther); }).join();
    EXPECT_TRUE(m->_analyticsInitialized());

    m->LogEvent("user_select_car_3");
    m->LogEvent("user_1mode_click_level_12");
    // Only the two events sent after the successful check arrive. The two early ones were dropped,
    // not queued for later.
    EXPECT_EQ(analytics->events(), (std::vector<std::string>{"user_select_car_3", "user_1mode_click_level_12"}));
    // Once collection is on, an event starts no further check, so the count stays at three.
    EXPECT_EQ(analytics->checksStarted(), 3);
}

TEST_F(AdsManagerTest, OfflineAndSmallDevicesSendNothingAndStartNoCheck) {
    for (int mb : {900, 4096}) {
        SCOPED_TRACE(mb);
        TearDown();
        SetUp();
        Device::OverrideMemory(mb);
        // Each pass has one reason to stay silent: 900 is too small but online, 4096 is large
        // enough but offline.
        Device::OverrideReachability(mb == 4096 ? false : true);
        AdsManager* m = MakeManager();
        rt->Step();
        m->LogEvent("user_at_main_menu");
        EXPECT_EQ(analytics->checksStarted(), 0);
        EXPECT_TRUE(analytics->events().empty());
    }
}

TEST_F(AdsManagerTest, ACheckThatThrowsIsLoggedAndTheGameGoesOn) {
    analytics->checkThrows = "dependency check exploded";
    AdsManager* m = MakeManager();
    rt->Step();
    // The logged text joins the prefix and the exception's message without a space between them.
    EXPECT_EQ(Log::Count("Exception Generateddependency check exploded"), 1u);
    EXPECT_EQ(net->initializeCalls(), 1);  // the ads start anyway
    m->LogEvent("user_at_main_menu");
    // The failed start-up check left analytics waiting, so the event tries again and logs the same
    // exception a second time.
    EXPECT_EQ(Log::Count("Exception Generateddependency check exploded"), 2u);

    analytics->checkThrows.clear();
    // This event is dropped itself, but it starts the check that completes in the next line, and
    // only then is sending attempted at all.
    m->LogEvent("user_at_main_menu");
    analytics->CompleteCheck(DependencyStatus::Available);
    analytics->sendThrows = "send failed";
    // Counting all log lines catches any message from the failed send, whatever its wording.
    const size_t lines = Log::Lines().size();
    EXPECT_NO_THROW(m->LogEvent("user_at_main_menu"));
    EXPECT_EQ(Log::Lines().size(), lines);  // a failed send says nothing
}

}  // namespace
}  // namespace st
