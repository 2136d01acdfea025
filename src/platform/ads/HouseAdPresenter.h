#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/ads/AdPresenter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace st {

class HouseAdView;

// Draws the local network's house ads as UI on a canvas above every other one, among the
// objects that survive scene loads: "HouseAds/Banner-<id>" along the bottom edge,
// "HouseAds/Rectangle-<id>" in the top-right corner, "HouseAds/Interstitial" over the whole
// screen with its "Close" button, "HouseAds/Rewarded" with its "Countdown". Each carries a
// HouseAdView, so scripts (click HouseAds/Interstitial/Close) and the state dump see them.
class HouseAdPresenter final : public AdPresenter {
public:
    void AddBanner(uint64_t id, const std::string& unitId, const AdSize& size, AdPosition position) override;
    void SetBannerVisible(uint64_t id, bool visible) override;
    void RemoveBanner(uint64_t id) override;
    void ShowInterstitial(uint64_t id, const std::string& unitId, std::function<void()> closed) override;
    void ShowRewarded(uint64_t id, const std::string& unitId, std::function<void()> earned,
                      std::function<void()> closed) override;
    void Dismiss(uint64_t id) override;

private:
    GameObject* Root();
    HouseAdView* Make(uint64_t id, GameObject& go, const std::string& kind, const std::string& unitId);
    HouseAdView* Find(uint64_t id);

    Ref<GameObject> root_;
    std::unordered_map<uint64_t, Ref<HouseAdView>> views_;
};

}  // namespace st
