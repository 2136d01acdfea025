#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdFormat.h"
#include "platform/ads/AdPosition.h"
#include "platform/ads/AdReward.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace st {

// One ad object made through the TestAdBackend: what the game did with it, and the events a
// test raises on it when it chooses.
class TestAd {
public:
    TestAd(AdFormat f, std::string unit, uint64_t serial_) : format(f), unitId(std::move(unit)), serial(serial_) {}

    const AdFormat format;
    const std::string unitId;
    const uint64_t serial;  // order of creation, from 1
    AdSize size;
    AdPosition position = AdPosition::Bottom;

    // What the game did (main thread).
    int loads = 0;
    int shows = 0;
    int hides = 0;
    bool visible = true;  // banner views start visible
    std::atomic<bool> destroyed{false};

    // Raise an event as a network would, on the calling thread; nothing once destroyed. Each
    // kind has only its own events.
    void Loaded();
    void FailedToLoad(AdError error = {AdError::NoFill, "no fill"});
    void Closed();
    void FailedToShow(AdError error = {AdError::NotReady, "not ready"});
    void EarnedReward(AdReward reward = {});

    std::shared_ptr<BannerView::Events> bannerEvents;
    std::shared_ptr<InterstitialAd::Events> interstitialEvents;
    std::shared_ptr<RewardedAd::Events> rewardedEvents;
};

}  // namespace st
