#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdReward.h"

namespace st {

// A rewarded video of an ad network, shown once per load. Used on the main thread; its events
// are raised on the network's own thread.
class RewardedAd {
public:
    struct Events {
        AdEvent<> loaded;
        AdEvent<const AdError&> failedToLoad;
        AdEvent<const AdReward&> userEarnedReward;
        AdEvent<> closed;
        AdEvent<const AdError&> failedToShow;
    };

    virtual ~RewardedAd() = default;
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    virtual void LoadAd(const AdRequest& request) = 0;
    // Not loaded yet, or already shown: the failed-to-show event follows.
    virtual void Show() = 0;
    // No event is raised after this.
    virtual void Destroy() = 0;

    AdEvent<>& OnAdLoaded() { return events_->loaded; }
    AdEvent<const AdError&>& OnAdFailedToLoad() { return events_->failedToLoad; }
    AdEvent<const AdReward&>& OnUserEarnedReward() { return events_->userEarnedReward; }
    AdEvent<>& OnAdClosed() { return events_->closed; }
    AdEvent<const AdError&>& OnAdFailedToShow() { return events_->failedToShow; }

    const std::string& adUnitId() const { return unitId_; }

protected:
    explicit RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
    std::shared_ptr<Events> events_ = std::make_shared<Events>();

private:
    std::string unitId_;
};

}  // namespace st
