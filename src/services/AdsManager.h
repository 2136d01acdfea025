#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/RewardedAd.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "services/AnalyticsState.h"
#include "services/BannerAdReference.h"
#include "services/InterstitialReference.h"
#include "services/RectBannerAdReference.h"

namespace st {

template <class T>
class TypeBuilder;

// Loads and shows every ad of the game and carries the analytics wrapper. It lives in the
// loader scene and survives every later scene load; callers reach it through Instance and
// skip their ad call when it is empty.
//
// Bottom banners load one after another and rotate, 30 s each. The medium rectangle is shown
// while certain panels are open. Interstitials load one slot after another at start-up (fewer
// slots on devices with less memory) and the end of that chain hands the loader over to the
// main menu. A rewarded video loads on demand behind a cover, with a 20 s time-out, and pays
// through RewardHooks. Every event of the ad network is handed to the main loop before it acts.
class AdsManager : public Component {
public:
    static Ref<AdsManager> Instance;

    // Scene settings.
    std::vector<BannerAdReference> bannerReferences;
    std::vector<RectBannerAdReference> rectBannerReference;
    std::vector<InterstitialReference> interstitialReferences;  // priority order; three slots
    std::string rewardedVideoAdID;
    Ref<GameObject> coverForInterstitial;
    bool isShowTestAds = false;
    // Which reward the pending rewarded video pays (1 skip level, 2 triple clear reward, 3
    // revive); callers set it right after ShowRewardedVideoAd. Never cleared.
    int rewardId = 0;

    // Working state.
    int _loadIndexBannerAD = 0;
    int _bannerLoadedIndex = 0;
    int _loadIndexRectAD = 0;
    int _rectBannerLoadedIndex = 0;
    bool _isBannerShowing = false;
    int _loadIndex = 0;
    std::unique_ptr<RewardedAd> _rewardBasedVideo;
    bool _rewardedLoaded = false;
    bool _canShowRewarded = false;
    float _memorySize = 0;
    bool _adsInitialized = false;
    bool _analyticsInitialized() const { return analytics_->initialized(); }
    DependencyStatus _dependencyStatus() const { return analytics_->status(); }

    static constexpr float kRewardedTimeoutSeconds = 20;
    static constexpr float kBannerShowSeconds = 30;
    static constexpr float kBannerGapSeconds = 0.3f;
    static constexpr float kRectGroupDelaySeconds = 0.05f;
    static constexpr float kInterstitialGroupDelaySeconds = 0.1f;
    static constexpr float kDummyLoadingSeconds = 3;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    // Ads, for the rest of the game.
    void ShowInterstitialAd();
    void ShowRectBannerAd();
    void HideRectBannerAd();
    void ShowRewardedVideoAd();
    void PlayDummyLoading();
    // Analytics.
    void LogEvent(const std::string& message);
    void AnalyticsInitialization();

    // Steps the ad flow runs by itself (public for timed invocations and tests).
    void RemoveCover();
    void CheckIfCanShowVideo();
    void OnRewardedVideoComplete();

    static void Describe(TypeBuilder<AdsManager>& t);

private:
    bool primary() const { return Instance.get() == this; }
    void InitializeSdk();
    void HandleInitCompleteAction();
    Routine InitializeAds();
    Routine StartBannerLoop();
    Routine StartDummyLoading();
    void SetCover(bool on);
    // A handler for the network's thread that hands `step` to the main loop, where it runs
    // while this manager exists.
    std::function<void()> Handover(std::function<void(AdsManager&)> step);

    void RequestBannerAd();
    void LoadBannerAd();
    void RequestBanner(size_t slot);
    void OnBannerResult(size_t slot, uint64_t request, bool loaded);

    void RequestRectBannerAd();
    void LoadRectAdNext();
    void RequestRectBanner(size_t slot);
    void OnRectBannerResult(size_t slot, uint64_t request, bool loaded);

    void RequestInterstitialAd();
    void LoadNextAd();
    void RequestInterstitialAd(size_t slot);
    InterstitialReference* CurrentInterstitial(size_t slot, uint64_t request);
    void OnInterstitialLoadResult(size_t slot, uint64_t request, bool loaded);
    void OnInterstitialClosed(size_t slot, uint64_t request);
    void OnInterstitialFailedToShow(size_t slot, uint64_t request);

    void RequestRewardedVideoAd();
    void OnRewardedLoaded(uint64_t request);
    void OnRewardedFailed(uint64_t request);
    void OnRewardedClosed(uint64_t request);
    void OnRewardedEarned(uint64_t request);

    std::shared_ptr<AnalyticsState> analytics_ = std::make_shared<AnalyticsState>();
    RoutineHandle bannerLoop_;
    uint64_t requests_ = 0;          // serial of every ad request made
    uint64_t rewardedRequest_ = 0;   // the request _rewardBasedVideo belongs to
};

}  // namespace st
