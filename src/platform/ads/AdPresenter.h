#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/AdPosition.h"
#include "platform/ads/AdReward.h"
#include "platform/ads/AdSize.h"

namespace st {

// Puts a network's ads on the screen. Main thread only; `id` names one ad object for its life.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    virtual void AddBanner(uint64_t id, const std::string& unitId, const AdSize& size, AdPosition position) = 0;
    // On screen while visible; the network only asks for views that have an ad.
    virtual void SetBannerVisible(uint64_t id, bool visible) = 0;
    virtual void RemoveBanner(uint64_t id) = 0;

    // A full-screen ad the player closes; `closed` runs once when the player does.
    virtual void ShowInterstitial(uint64_t id, const std::string& unitId, std::function<void()> closed) = 0;
    // A video that pays `earned` when it has run, then `closed`.
    virtual void ShowRewarded(uint64_t id, const std::string& unitId, std::function<void()> earned,
                              std::function<void()> closed) = 0;
    // The ad object went away while on screen: take it down without callbacks.
    virtual void Dismiss(uint64_t id) = 0;
};

}  // namespace st
