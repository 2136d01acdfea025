/*
 * Connects the game to one ad network at a time, held by the running AdsSystem. Configure reads
 * the settings file and hands Install either a LocalAdNetwork with its HouseAdPresenter or null,
 * and Network falls back to a null network whenever none is held, so callers need no check of
 * their own.
 */
#include "platform/ads/Ads.h"

#include <filesystem>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/HouseAdPresenter.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/NullAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"

namespace st {

AdNetwork& Ads::Network() {
    static NullAdNetwork none;
    AdsSystem* s = AdsSystem::Current();
    return s && s->network ? *s->network : none;
}

void Ads::Install(std::unique_ptr<AdNetwork> network) {
    AdsSystem* s = AdsSystem::Current();
    if (!s) {
        if (network) Log::Warning("ads: no runtime runs; the network is not installed");
        return;
    }
    // The new network is in place before the old one is destroyed, so a call to Network() during
    // the old one's shutdown already gets the new one.
    std::unique_ptr<AdNetwork> old = std::move(s->network);
    s->network = std::move(network);
    old.reset();
}

bool Ads::Check(const std::string& file, std::string& error) {
    const std::string settingsFile = file.empty() ? DefaultSettingsFile() : file;
    // A missing default file passes, as in Configure; a file the caller named goes on to LoadFile
    // even if it is missing.
    if (file.empty() && !std::filesystem::exists(settingsFile)) return true;
    AdSettings settings;
    return AdSettings::LoadFile(settingsFile, settings, error);
}

bool Ads::Configure(const std::string& file, uint64_t seed, std::string& error) {
    const std::string settingsFile = file.empty() ? DefaultSettingsFile() : file;
    if (file.empty() && !std::filesystem::exists(settingsFile)) {
        Log::Alert(Log::Level::Warning, "ads: no settings at " + settingsFile + "; no ads");
        Install(nullptr);
        return true;
    }
    AdSettings settings;
    if (!AdSettings::LoadFile(settingsFile, settings, error)) return false;
    if (settings.network == AdSettings::Network::None) {
        Log::Info("ads: none (" + settingsFile + ")");
        Install(nullptr);
        return true;
    }
    Log::Info("ads: local network \"" + settings.applicationId + "\" (" + settingsFile + ")");
    Install(std::make_unique<LocalAdNetwork>(std::move(settings), seed, std::make_unique<HouseAdPresenter>()));
    return true;
}

std::string Ads::DefaultSettingsFile() { return Assets::Root() + "/ads/local.json"; }

}  // namespace st
