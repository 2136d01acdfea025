#include "platform/ads/LocalRewardedAd.h"

namespace st {

LocalRewardedAd::LocalRewardedAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId)
    : LocalFullScreenAd(std::move(core), unitId, AdFormat::Rewarded) {}

LocalRewardedAd::~LocalRewardedAd() { Destroy(); }

void LocalRewardedAd::Destroy() {
    if (!ad_->destroyed) events_->userEarnedReward.Clear();
    LocalFullScreenAd::Destroy();
}

void LocalRewardedAd::Present() {
    // The presenter drops both callbacks when the ad is destroyed, so `this` is still here.
    core_->presenter().ShowRewarded(
        ad_->id, adUnitId(),
        [this] { core_->RaiseSoon(ad_, [events = events_] { events->userEarnedReward.Raise(AdReward{}); }); },
        [this] { Closed(); });
}

}  // namespace st
