#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ads/BannerView.h"
#include "services/AdSlotCodec.h"

namespace st {

// One bottom banner slot of the ad manager.
struct BannerAdReference {
    std::unique_ptr<BannerView> Banner;  // none until first requested
    std::string bannerID;                // ad unit id (scene setting)
    bool isBannerLoaded = false;
    bool loadToNextRect = false;  // this slot has passed the load chain on
    uint64_t request = 0;         // the request the view belongs to; events of older ones are void
};

inline constexpr AdSlotCodec<BannerAdReference, BannerView> kBannerAdReferenceCodec{
    "BannerAdReference",
    "Banner", &BannerAdReference::Banner,
    "bannerID", &BannerAdReference::bannerID,
    "isBannerLoaded", &BannerAdReference::isBannerLoaded,
    "loadToNextRect", &BannerAdReference::loadToNextRect};

template <>
struct FieldOpsFor<BannerAdReference> : AdSlotOps<BannerAdReference, kBannerAdReferenceCodec> {};

}  // namespace st
