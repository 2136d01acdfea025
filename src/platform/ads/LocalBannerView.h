#pragma once
#include <memory>

#include "platform/ads/BannerView.h"
#include "platform/ads/LocalAdCore.h"

namespace st {

// A banner view of the local network: on screen while it is visible and has an ad.
class LocalBannerView final : public BannerView {
public:
    LocalBannerView(std::shared_ptr<LocalAdCore> core, const std::string& unitId, const AdSize& size,
                    AdPosition position);
    ~LocalBannerView() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    uint64_t id() const { return ad_->id; }

private:
    void Refresh();
    std::shared_ptr<LocalAdCore> core_;
    std::shared_ptr<LocalAdState> ad_;
};

}  // namespace st
