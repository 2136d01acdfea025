#pragma once
#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/LocalAdCore.h"

namespace st {

// The game's own ad network: house ads, no network traffic. It behaves like a real SDK: it
// initialises after a latency, loads each ad after a latency drawn from the settings, fills a
// share of the requests and loses another share, and raises every event on its own worker
// thread. The worker keeps step with the game clock (see LockstepWorker), and its draws come
// from a generator seeded with the run's seed, so a run repeats exactly.
class LocalAdNetwork final : public AdNetwork {
public:
    LocalAdNetwork(AdSettings settings, uint64_t seed, std::unique_ptr<AdPresenter> presenter);
    ~LocalAdNetwork() override;

    void Initialize(InitCallback onComplete) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                  AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    void Pump(int64_t nowUs) override;

    LocalAdCore& core() { return *core_; }

private:
    std::shared_ptr<LocalAdCore> core_;
};

}  // namespace st
