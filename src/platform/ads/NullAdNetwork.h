#pragma once
#include "platform/ads/AdNetwork.h"

namespace st {

// No ads: initialisation never completes and no ad ever loads, as when the network is out of
// reach. The default until a network is installed, and what the settings' "none" gives.
class NullAdNetwork final : public AdNetwork {
public:
    void Initialize(InitCallback) override {}
    std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                  AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
};

}  // namespace st
