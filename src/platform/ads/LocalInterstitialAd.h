#pragma once
#include <memory>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/LocalFullScreenAd.h"

namespace st {

// An interstitial of the local network: a house ad the player closes.
class LocalInterstitialAd final : public LocalFullScreenAd<InterstitialAd> {
public:
    LocalInterstitialAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId);
    ~LocalInterstitialAd() override;

private:
    void Present() override;
};

}  // namespace st
