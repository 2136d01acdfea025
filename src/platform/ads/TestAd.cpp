/*
 * Raises ad events on a recorded ad at a test's command. Each method returns if the ad is
 * destroyed, then raises on whichever event holders are set; the back-end sets the one for the
 * ad's format, so a Closed on a banner reaches nothing.
 */
#include "platform/ads/TestAd.h"

namespace st {

void TestAd::Loaded() {
    if (destroyed) return;
    if (bannerEvents) bannerEvents->loaded.Raise();
    if (interstitialEvents) interstitialEvents->loaded.Raise();
    if (rewardedEvents) rewardedEvents->loaded.Raise();
}

void TestAd::FailedToLoad(AdError error) {
    if (destroyed) return;
    if (bannerEvents) bannerEvents->failedToLoad.Raise(error);
    if (interstitialEvents) interstitialEvents->failedToLoad.Raise(error);
    if (rewardedEvents) rewardedEvents->failedToLoad.Raise(error);
}

void TestAd::Closed() {
    if (destroyed) return;
    if (interstitialEvents) interstitialEvents->closed.Raise();
    if (rewardedEvents) rewardedEvents->closed.Raise();
}

void TestAd::FailedToShow(AdError error) {
    if (destroyed) return;
    if (interstitialEvents) interstitialEvents->failedToShow.Raise(error);
    if (rewardedEvents) rewardedEvents->failedToShow.Raise(error);
}

// Independent of Closed: a test raises both, in the order it wants to try.
void TestAd::EarnedReward(AdReward reward) {
    if (destroyed) return;
    if (rewardedEvents) rewardedEvents->userEarnedReward.Raise(reward);
}

}  // namespace st
