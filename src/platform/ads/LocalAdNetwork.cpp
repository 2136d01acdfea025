/*
 * Joins the AdNetwork interface to one LocalAdCore, which it shares with every ad object it
 * creates. Initialisation passes straight to the core, and Pump lets the core's worker run up to
 * the given time.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "platform/ads/LocalBannerView.h"
#include "platform/ads/LocalInterstitialAd.h"
#include "platform/ads/LocalRewardedAd.h"

namespace st {

// executor_ belongs to the AdNetwork base, so it is ready before core_ takes its share.
LocalAdNetwork::LocalAdNetwork(AdSettings settings, uint64_t seed, std::unique_ptr<AdPresenter> presenter)
    : core_(std::make_shared<LocalAdCore>(std::move(settings), seed, std::move(presenter), executor_)) {}

LocalAdNetwork::~LocalAdNetwork() {
    // Ads still held somewhere keep the core, but nothing runs on its worker any more.
    core_->worker().Stop();
}

void LocalAdNetwork::Initialize(InitCallback onComplete) { core_->Initialize(std::move(onComplete)); }

std::unique_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                             AdPosition position) {
    return std::make_unique<LocalBannerView>(core_, unitId, size, position);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    return std::make_unique<LocalInterstitialAd>(core_, unitId);
}

std::unique_ptr<RewardedAd> LocalAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_unique<LocalRewardedAd>(core_, unitId);
}

// nowUs must be on the clock LocalAdCore::Now stamps jobs with, the runtime's unscaled time.
void LocalAdNetwork::Pump(int64_t nowUs) { core_->worker().RunUntil(nowUs); }

}  // namespace st
