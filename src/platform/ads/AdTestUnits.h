#pragma once
#include <string_view>

// The ad network's published test units: they always serve test ads, never real ones, and
// are public. The game switches to them in test mode.
namespace st::AdTestUnits {

inline constexpr std::string_view Banner = "ca-app-pub-3940256099942544/6300978111";  // bottom and rectangle
inline constexpr std::string_view Interstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr std::string_view Rewarded = "ca-app-pub-3940256099942544/5224354917";

}  // namespace st::AdTestUnits
