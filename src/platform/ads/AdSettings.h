#pragma once
#include <map>
#include <string>

#include "platform/ads/AdFormat.h"

namespace st {

// How the game's ad network behaves, read from a settings file (assets/ads/local.json unless
// the command line names another):
//   {
//     "network": "local",                     // or "none": no ads at all
//     "applicationId": "...",                 // required for "local"
//     "initLatencySeconds": 0.3,              // until initialisation completes
//     "loadLatencySeconds": {"min": 0.2, "max": 0.6},
//     "fillRate": 0.9,                        // share of good requests that get an ad
//     "failureRate": 0.05,                    // share of requests lost to a network error
//     "units": {"<unit id>": "banner" | "interstitial" | "rewarded", ...}
//   }
// The published test units are always served and need no entry.
struct AdSettings {
    enum class Network { Local, None };
    Network network = Network::Local;
    std::string applicationId;
    double initLatencySeconds = 0.3;
    double loadLatencyMinSeconds = 0.2;
    double loadLatencyMaxSeconds = 0.6;
    double fillRate = 1.0;
    double failureRate = 0.0;
    std::map<std::string, AdFormat> units;

    static constexpr double kMaxLatencySeconds = 60;

    // False with one message "<label>: <JSON path>: <problem>" when the text is not valid settings.
    static bool Parse(const std::string& text, const std::string& label, AdSettings& out, std::string& error);
    static bool LoadFile(const std::string& path, AdSettings& out, std::string& error);
};

}  // namespace st
