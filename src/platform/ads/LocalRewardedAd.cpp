#include "platform/ads/LocalRewardedAd.h"

namespace st {

LocalRewardedAd::LocalRewardedAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId)
    : RewardedAd(unitId),
      core_(std::move(core)),
      ad_(std::make_shared<LocalAdState>(core_->NextId(), unitId, AdFormat::Rewarded)) {}

LocalRewardedAd::~LocalRewardedAd() { Destroy(); }

void LocalRewardedAd::LoadAd(const AdRequest&) {
    if (ad_->destroyed) return;
    ad_->shown = false;
    core_->StartLoad(
        ad_,
        [events = events_](const LocalAdCore::LoadOutcome& o) {
            if (o.filled)
                events->loaded.Raise();
            else
                events->failedToLoad.Raise(o.error);
        },
        [ad = ad_](bool filled) { ad->loaded = filled; });
}

void LocalRewardedAd::Show() {
    if (ad_->destroyed) return;
    if (!ad_->loaded || ad_->shown) {
        const char* why = ad_->shown ? "the ad was already shown" : "the ad is not loaded";
        core_->RaiseSoon(ad_, [events = events_, why] { events->failedToShow.Raise({AdError::NotReady, why}); });
        return;
    }
    ad_->shown = true;
    onScreen_ = true;
    std::weak_ptr<LocalAdCore> core = core_;
    // The presenter drops both callbacks when the ad is destroyed, so `this` is still here.
    core_->presenter().ShowRewarded(
        ad_->id, adUnitId(),
        [core, ad = ad_, events = events_] {
            if (auto c = core.lock()) c->RaiseSoon(ad, [events] { events->userEarnedReward.Raise(AdReward{}); });
        },
        [this, core, ad = ad_, events = events_] {
            onScreen_ = false;
            if (auto c = core.lock()) c->RaiseSoon(ad, [events] { events->closed.Raise(); });
        });
}

void LocalRewardedAd::Destroy() {
    if (ad_->destroyed.exchange(true)) return;
    events_->loaded.Clear();
    events_->failedToLoad.Clear();
    events_->userEarnedReward.Clear();
    events_->closed.Clear();
    events_->failedToShow.Clear();
    if (onScreen_) core_->presenter().Dismiss(ad_->id);
    onScreen_ = false;
}

}  // namespace st
