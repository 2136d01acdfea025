#include "platform/ads/LocalInterstitialAd.h"

namespace st {

LocalInterstitialAd::LocalInterstitialAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId)
    : InterstitialAd(unitId),
      core_(std::move(core)),
      ad_(std::make_shared<LocalAdState>(core_->NextId(), unitId, AdFormat::Interstitial)) {}

LocalInterstitialAd::~LocalInterstitialAd() { Destroy(); }

void LocalInterstitialAd::LoadAd(const AdRequest&) {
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

void LocalInterstitialAd::Show() {
    if (ad_->destroyed) return;
    if (!ad_->loaded || ad_->shown) {
        const char* why = ad_->shown ? "the ad was already shown" : "the ad is not loaded";
        core_->RaiseSoon(ad_, [events = events_, why] { events->failedToShow.Raise({AdError::NotReady, why}); });
        return;
    }
    ad_->shown = true;
    onScreen_ = true;
    std::weak_ptr<LocalAdCore> core = core_;
    core_->presenter().ShowInterstitial(ad_->id, adUnitId(), [this, core, ad = ad_, events = events_] {
        // The presenter drops this callback when the ad is destroyed, so `this` is still here.
        onScreen_ = false;
        if (auto c = core.lock()) c->RaiseSoon(ad, [events] { events->closed.Raise(); });
    });
}

void LocalInterstitialAd::Destroy() {
    if (ad_->destroyed.exchange(true)) return;
    events_->loaded.Clear();
    events_->failedToLoad.Clear();
    events_->closed.Clear();
    events_->failedToShow.Clear();
    if (onScreen_) core_->presenter().Dismiss(ad_->id);
    onScreen_ = false;
}

}  // namespace st
