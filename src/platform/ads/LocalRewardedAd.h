#pragma once
#include <memory>

#include "platform/ads/LocalFullScreenAd.h"
#include "platform/ads/RewardedAd.h"

namespace st {

// A rewarded video of the local network: a house ad that pays once it has run.
class LocalRewardedAd final : public LocalFullScreenAd<RewardedAd> {
public:
    LocalRewardedAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId);
    ~LocalRewardedAd() override;

    void Destroy() override;

private:
    void Present() override;
};

}  // namespace st
