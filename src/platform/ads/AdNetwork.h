#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdPosition.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InitializationStatus.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MainLoopExecutor.h"
#include "platform/ads/RewardedAd.h"

namespace st {

// An ad network as the game sees it. Everything here is called on the main thread; callbacks
// and ad events come on the network's own thread and are handed to the main loop with
// RunOnMainLoop before they act.
class AdNetwork {
public:
    using InitCallback = std::function<void(const InitializationStatus&)>;

    virtual ~AdNetwork() = default;

    // Every call gets its completion callback, once initialisation is over (at once if it is).
    virtual void Initialize(InitCallback onComplete) = 0;
    // Any thread: the step runs on the main loop, in arrival order, at the start of a frame.
    void RunOnMainLoop(std::function<void()> step) { executor_->Post(std::move(step)); }

    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                          AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;

    // Main thread, at the start of each frame, before the executor drains: the frame's
    // unscaled time. Networks that follow the game clock do their due work here.
    virtual void Pump(int64_t nowUs) { (void)nowUs; }
    MainLoopExecutor& executor() { return *executor_; }

protected:
    AdNetwork() = default;
    // Shared, so ads and tasks that outlive a moment of the network never post into freed memory.
    std::shared_ptr<MainLoopExecutor> executor_ = std::make_shared<MainLoopExecutor>();
};

}  // namespace st
