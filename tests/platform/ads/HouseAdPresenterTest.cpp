/*
 * Drives the house ads on screen directly through their presenter: where banners sit, when an
 * interstitial can be closed, and how a rewarded ad counts down. The presenter builds its objects
 * under HouseAds, where the tests find them by path, and the caller's number picks the ad to show,
 * remove or dismiss. Stepping the runtime moves the countdowns on and completes removals. What
 * happened comes back through the callbacks given at the start.
 */
#include <gtest/gtest.h>

#include "platform/ads/HouseAdPresenter.h"
#include "platform/ads/HouseAdView.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class HouseAds : public test::TestWorld {
protected:
    // The object has to exist and have a RectTransform, as neither lookup is checked.
    UiRect RectOf(const std::string& path) { return rt->Find(path)->GetComponent<RectTransform>()->ScreenRect(); }
    HouseAdPresenter presenter;
};

TEST_F(HouseAds, BannersSitAtTheBottomAndTheRectangleAtTheTopRight) {
    // The object's name is made from the size and the number: this one becomes Banner-1, the
    // medium rectangle Rectangle-2.
    presenter.AddBanner(1, "b", AdSize::AnchoredAdaptive(Screen::width()), AdPosition::Bottom);
    presenter.AddBanner(2, "r", AdSize::MediumRectangle(), AdPosition::TopRight);
    GameObject* strip = rt->Find("HouseAds/Banner-1");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->activeSelf());  // until the network has an ad for it
    presenter.SetBannerVisible(1, true);
    presenter.SetBannerVisible(2, true);
    const UiRect b = RectOf("HouseAds/Banner-1");
    EXPECT_FLOAT_EQ(b.min.x, 0);
    // Screen y grows upwards, so 0 is the bottom edge, and the rectangle at the top has its max.y
    // at the screen height.
    EXPECT_FLOAT_EQ(b.min.y, 0);
    EXPECT_FLOAT_EQ(b.max.x, static_cast<float>(Screen::width()));
    EXPECT_FLOAT_EQ(b.size().y, static_cast<float>(AdSize::AnchoredAdaptive(Screen::width()).height));
    const UiRect r = RectOf("HouseAds/Rectangle-2");
    EXPECT_FLOAT_EQ(r.max.x, static_cast<float>(Screen::width()));
    EXPECT_FLOAT_EQ(r.max.y, static_cast<float>(Screen::height()));
    EXPECT_FLOAT_EQ(r.size().x, 300);
    EXPECT_FLOAT_EQ(r.size().y, 250);
    presenter.RemoveBanner(1);
    // The removed banner is looked for after a frame has passed, not right after the call.
    rt->Step();
    EXPECT_EQ(rt->Find("HouseAds/Banner-1"), nullptr);
}

TEST_F(HouseAds, TheInterstitialCoversTheGameAndItsCloseButtonWorksAfterTwoSeconds) {
    // A game button under the ad.
    GameObject* ui = Make("GameCanvas");
    ui->AddComponent<Canvas>()->sortOrder = 100;
    GameObject* play = ui->scene()->CreateObject("Play", ui);
    // Large and lying under the middle of the screen, so a click there presses it unless something
    // above takes the pointer.
    play->AddComponent<RectTransform>()->sizeDelta = {2000, 2000};
    play->AddComponent<Image>();
    int gamePresses = 0;
    play->AddComponent<Button>()->AddListener([&] { ++gamePresses; });

    int closed = 0;
    presenter.ShowInterstitial(7, "i", [&] { ++closed; });
    EventSystem* events = EventSystem::Get();
    ASSERT_NE(events, nullptr);
    const glm::vec2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
    events->PointerDown(middle);
    events->PointerUp(middle);
    EXPECT_EQ(gamePresses, 0);  // the ad takes the pointer

    GameObject* close = rt->Find("HouseAds/Interstitial/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(EventSystem::ClickObject(*close));
    Time::SetTimeScale(0);  // it counts real time
    // Just past the two seconds. With the time scale at 0, a countdown on game time would not have
    // moved at all.
    rt->StepSeconds(2.05f);
    Time::SetTimeScale(1);
    const UiRect r = RectOf("HouseAds/Interstitial/Close");
    events->PointerDown(r.center());
    events->PointerUp(r.center());
    EXPECT_EQ(closed, 1);
    rt->Step();
    EXPECT_EQ(rt->Find("HouseAds/Interstitial"), nullptr);
    // The same click as at the start now gets through, which shows that the earlier zero was due
    // to the ad and not to a button that could not be hit.
    events->PointerDown(middle);
    events->PointerUp(middle);
    EXPECT_EQ(gamePresses, 1);
}

TEST_F(HouseAds, TheRewardedCountdownShowsTheSecondsLeftThenPaysOnceAndCloses) {
    std::vector<std::string> calls;
    presenter.ShowRewarded(3, "r", [&] { calls.push_back("earned"); }, [&] { calls.push_back("closed"); });
    Text* count = rt->Find("HouseAds/Rewarded/Countdown")->GetComponent<Text>();
    std::vector<std::string> shown{count->text};
    // 360 steps run past the five-second countdown. The label is looked up anew in every step
    // because it goes with the ad, which would leave the count pointer dangling; each text is
    // noted once, when it changes.
    for (int i = 0; i < 6 * 60; ++i) {
        rt->Step();
        if (GameObject* g = rt->Find("HouseAds/Rewarded/Countdown"); g && g->GetComponent<Text>()->text != shown.back())
            shown.push_back(g->GetComponent<Text>()->text);
    }
    // No 0 is shown: the ad pays and closes when the last second ends, with the reward before the
    // closing.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_EQ(rt->Find("HouseAds/Rewarded"), nullptr);
}

TEST_F(HouseAds, ADismissedAdGoesWithoutCallingBack) {
    int calls = 0;
    presenter.ShowRewarded(4, "r", [&] { ++calls; }, [&] { ++calls; });
    presenter.Dismiss(4);
    // Six seconds are longer than the whole countdown, so a reward or closing still pending would
    // have come by now.
    rt->StepSeconds(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rt->Find("HouseAds/Rewarded"), nullptr);
}

}  // namespace
}  // namespace st
