#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/TestAd.h"

namespace st {

// An ad network for tests: it records what the game asks for and raises nothing by itself.
// The test completes initialisation and raises each ad event when it chooses, on any thread;
// the steps the game hands to the main loop run at the start of the next frame.
class TestAdBackend final : public AdNetwork {
public:
    void Initialize(InitCallback onComplete) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                  AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

    int initializeCalls() const;
    // Runs every waiting completion callback on the calling thread.
    void CompleteInitialization(InitializationStatus status = {true, "test network"});

    // Every ad made so far, in order (main thread).
    const std::vector<std::shared_ptr<TestAd>>& ads() const { return ads_; }
    std::vector<std::shared_ptr<TestAd>> Of(AdFormat format) const;
    // The newest ad of a format, optionally of one unit; null when there is none.
    std::shared_ptr<TestAd> Latest(AdFormat format, const std::string& unitId = "") const;

private:
    mutable std::mutex mutex_;
    std::vector<InitCallback> waiting_;
    int initializeCalls_ = 0;
    std::vector<std::shared_ptr<TestAd>> ads_;
};

}  // namespace st
