#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ads/BannerView.h"
#include "services/AdSlotCodec.h"

namespace st {

// One medium-rectangle slot of the ad manager.
struct RectBannerAdReference {
    std::unique_ptr<BannerView> RectBanner;  // none until first requested
    std::string rectBannerID;                // ad unit id (scene setting)
    bool isBannerLoaded = false;
    bool loadToNextRect = false;  // this slot has passed the load chain on
    uint64_t request = 0;         // the request the view belongs to; events of older ones are void
};

inline constexpr AdSlotCodec<RectBannerAdReference, BannerView> kRectBannerAdReferenceCodec{
    "RectBannerAdReference",
    "RectBanner", &RectBannerAdReference::RectBanner,
    "rectBannerID", &RectBannerAdReference::rectBannerID,
    "isBannerLoaded", &RectBannerAdReference::isBannerLoaded,
    "loadToNextRect", &RectBannerAdReference::loadToNextRect};

template <>
struct FieldOpsFor<RectBannerAdReference> : AdSlotOps<RectBannerAdReference, kRectBannerAdReferenceCodec> {};

}  // namespace st
