/*
 * Shows an interstitial through the core's presenter and routes its close to the shared
 * full-screen code, which raises the closed event.
 */
#include "platform/ads/LocalInterstitialAd.h"

namespace st {

LocalInterstitialAd::LocalInterstitialAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId)
    : LocalFullScreenAd(std::move(core), unitId, AdFormat::Interstitial) {}

LocalInterstitialAd::~LocalInterstitialAd() { Destroy(); }

void LocalInterstitialAd::Present() {
    core_->presenter().ShowInterstitial(ad_->id, adUnitId(), [this] { Closed(); });
}

}  // namespace st
