#pragma once

namespace st {

// The kinds of ad unit a network serves. Bottom banners and rectangles are both banners.
enum class AdFormat { Banner, Interstitial, Rewarded };

inline const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

}  // namespace st
