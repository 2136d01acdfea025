#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace st {

// The running runtime's ad network (held by its AdsSystem). Main thread only.
class Ads {
public:
    // The installed network, else one that never serves (NullAdNetwork).
    static AdNetwork& Network();
    // Replaces the running runtime's network; null goes back to none. The old one is shut down
    // here; the last one with the runtime.
    static void Install(std::unique_ptr<AdNetwork> network);
    // Installs what a settings file asks for (see AdSettings), with the run's seed. False, with
    // one message naming the file and the setting, when the file is missing or not valid
    // settings. An empty name means DefaultSettingsFile(); when that one is missing (content
    // without ads) there are no ads.
    static bool Configure(const std::string& settingsFile, uint64_t seed, std::string& error);
    // Configure's checks of the file alone, installing nothing (so a bad file is refused before
    // anything is opened).
    static bool Check(const std::string& settingsFile, std::string& error);
    // assets/ads/local.json
    static std::string DefaultSettingsFile();
};

}  // namespace st
