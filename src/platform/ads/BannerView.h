#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdPosition.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"

namespace st {

// A banner view of an ad network. Created visible, as real views are; used on the main thread.
// Its events are raised on the network's own thread.
class BannerView {
public:
    struct Events {
        AdEvent<> loaded;
        AdEvent<const AdError&> failedToLoad;
    };

    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // No event is raised after this.
    virtual void Destroy() = 0;

    AdEvent<>& OnBannerAdLoaded() { return events_->loaded; }
    AdEvent<const AdError&>& OnBannerAdLoadFailed() { return events_->failedToLoad; }

    const std::string& adUnitId() const { return unitId_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }

protected:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}
    // Shared with the network's thread, which may still raise an event while the view goes.
    std::shared_ptr<Events> events_ = std::make_shared<Events>();

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
};

}  // namespace st
