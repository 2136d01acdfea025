#pragma once
#include <memory>

#include "platform/ads/LocalAdCore.h"
#include "platform/ads/RewardedAd.h"

namespace st {

// A rewarded video of the local network: a house ad that pays once it has run.
class LocalRewardedAd final : public RewardedAd {
public:
    LocalRewardedAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId);
    ~LocalRewardedAd() override;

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
