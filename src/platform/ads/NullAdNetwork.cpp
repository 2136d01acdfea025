/*
 * Creates ad objects that accept the usual calls and do nothing, so game code can hold and drive
 * ads without a network behind them. Their overrides raise no event, so code that waits for a load
 * result keeps waiting and must be able to go on without one.
 */
#include "platform/ads/NullAdNetwork.h"

namespace st {
namespace {
// Ad objects that wait forever.
class SilentBanner final : public BannerView {
public:
    SilentBanner(const std::string& unit, const AdSize& size, AdPosition pos) : BannerView(unit, size, pos) {}
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};
class SilentInterstitial final : public InterstitialAd {
public:
    explicit SilentInterstitial(const std::string& unit) : InterstitialAd(unit) {}
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Destroy() override {}
};
// Show stays quiet too, where the local network's ad would answer with the failed-to-show event.
class SilentRewarded final : public RewardedAd {
public:
    explicit SilentRewarded(const std::string& unit) : RewardedAd(unit) {}
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Destroy() override {}
};
}  // namespace

// The caller owns the result, which holds no reference back to the network.
std::unique_ptr<BannerView> NullAdNetwork::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                            AdPosition position) {
    return std::make_unique<SilentBanner>(unitId, size, position);
}
std::unique_ptr<InterstitialAd> NullAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    return std::make_unique<SilentInterstitial>(unitId);
}
std::unique_ptr<RewardedAd> NullAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_unique<SilentRewarded>(unitId);
}

}  // namespace st
