#pragma once
#include <memory>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/LocalAdCore.h"

namespace st {

// An interstitial of the local network: a house ad the player closes.
class LocalInterstitialAd final : public InterstitialAd {
public:
    LocalInterstitialAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId);
    ~LocalInterstitialAd() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Destroy() override;

    uint64_t id() const { return ad_->id; }

private:
    std::shared_ptr<LocalAdCore> core_;
    std::shared_ptr<LocalAdState> ad_;
    bool onScreen_ = false;
};

}  // namespace st
