#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ads/InterstitialAd.h"
#include "services/AdSlotCodec.h"

namespace st {

// One interstitial slot of the ad manager, in priority order.
struct InterstitialReference {
    std::unique_ptr<st::InterstitialAd> InterstitialAd;  // none until first requested
    std::string interstitialId;                          // ad unit id (scene setting)
    bool isInterstitialLoaded = false;
    bool _loadNextOnce = false;  // this slot has passed the load chain on
    uint64_t request = 0;        // the request the ad belongs to; events of older ones are void
};

inline constexpr AdSlotCodec<InterstitialReference, InterstitialAd> kInterstitialReferenceCodec{
    "InterstitialReference",
    "InterstitialAd", &InterstitialReference::InterstitialAd,
    "interstitialId", &InterstitialReference::interstitialId,
    "isInterstitialLoaded", &InterstitialReference::isInterstitialLoaded,
    "_loadNextOnce", &InterstitialReference::_loadNextOnce};

template <>
struct FieldOpsFor<InterstitialReference> : AdSlotOps<InterstitialReference, kInterstitialReferenceCodec> {};

}  // namespace st
