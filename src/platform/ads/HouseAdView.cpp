/*
 * Runs the life of one house ad by comparing unscaled time with the moment it was shown. Update
 * acts on the kind text alone: interstitials become closable, rewarded ads count down and pay, and
 * banners just stay. Both full-screen kinds end in Finish, which takes the ad down and then
 * reports it closed.
 */
#include "platform/ads/HouseAdView.h"

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(HouseAdView) {
    t.Field("kind", &HouseAdView::kind);
    t.Field("unitId", &HouseAdView::unitId);
    t.Field("adId", &HouseAdView::adId);
    t.Field("closable", &HouseAdView::closable);
    t.Field("secondsLeft", &HouseAdView::secondsLeft);
    t.Method("Close", &HouseAdView::Close);
}

void HouseAdView::Awake() { shownAtUs_ = Time::unscaledTimeMicros(); }

void HouseAdView::Update() {
    if (shownAtUs_ < 0) shownAtUs_ = Time::unscaledTimeMicros();
    const int64_t shown = Time::unscaledTimeMicros() - shownAtUs_;
    if (kind == "interstitial") {
        if (!closable && shown >= kCloseButtonAfterUs) {
            closable = true;
            if (GameObject* b = closeButton.get()) b->SetActive(true);
        }
    } else if (kind == "rewarded") {
        // Rounds up to whole seconds: after 1,000,000 us it gives 4, and 1 us before the end it
        // still gives 1.
        const int left = static_cast<int>((kRewardedLengthUs - shown + 999'999) / 1'000'000);
        if (left != secondsLeft && left > 0) {
            secondsLeft = left;
            if (onCountdown) onCountdown(left);
        }
        if (shown >= kRewardedLengthUs) {
            secondsLeft = 0;
            // Moved out and cleared before the call, so the reward is paid once even if the
            // callback dismisses the ad.
            auto earned = std::move(onEarned);
            onEarned = nullptr;
            if (earned) earned();
            Finish();
        }
    }
}

void HouseAdView::Close() {
    // Scripts can call this too, so hiding the button would not be enough.
    if (kind != "interstitial" || !closable) return;
    Finish();
}

void HouseAdView::Finish() {
    // Taken out first because Dismiss clears it.
    auto closed = std::move(onClosed);
    Dismiss();
    if (closed) closed();
}

void HouseAdView::Dismiss() {
    onClosed = nullptr;
    onEarned = nullptr;
    onCountdown = nullptr;
    if (Runtime* rt = Runtime::current(); rt && !gameObject().destroyed()) rt->Destroy(&gameObject());
}

}  // namespace st
