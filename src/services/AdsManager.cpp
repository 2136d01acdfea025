/*
 * Loads and shows bottom banners, medium rectangles, interstitials and a rewarded video, and
 * forwards analytics events. Start initialises the network, whose completion starts the three slot
 * groups one after another; within a group, the first result of a slot requests the next slot.
 * Network events pass through Handover to the main loop and carry a request number, so a result
 * for a replaced ad is dropped. The memory size read in Awake limits what is loaded and shown, and
 * a duplicate manager returns early from Awake, OnEnable and Start.
 */
#include "services/AdsManager.h"

#include <fmt/format.h>

#include <exception>

#include "platform/ads/AdTestUnits.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"
#include "services/AdObjectCodec.h"
#include "services/RewardHooks.h"
#include "shell/GameLoader.h"

namespace st {

// Gives the _rewardBasedVideo field its codec; it has to be declared before the Field call that
// uses it.
template <>
struct FieldOpsFor<std::unique_ptr<RewardedAd>> : AdObjectOps<RewardedAd> {};

Ref<AdsManager> AdsManager::Instance;

ST_COMPONENT(AdsManager) { AdsManager::Describe(t); }

void AdsManager::Describe(TypeBuilder<AdsManager>& t) {
    t.Field("bannerReferences", &AdsManager::bannerReferences);
    t.Field("rectBannerReference", &AdsManager::rectBannerReference);
    t.Field("interstitialReferences", &AdsManager::interstitialReferences);
    t.Field("rewardedVideoAdID", &AdsManager::rewardedVideoAdID);
    t.Field("coverForInterstitial", &AdsManager::coverForInterstitial);
    t.Field("isShowTestAds", &AdsManager::isShowTestAds);
    t.Field("rewardId", &AdsManager::rewardId);
    t.Field("_loadIndexBannerAD", &AdsManager::_loadIndexBannerAD);
    t.Field("_bannerLoadedIndex", &AdsManager::_bannerLoadedIndex);
    t.Field("_loadIndexRectAD", &AdsManager::_loadIndexRectAD);
    t.Field("_rectBannerLoadedIndex", &AdsManager::_rectBannerLoadedIndex);
    t.Field("_isBannerShowing", &AdsManager::_isBannerShowing);
    t.Field("_loadIndex", &AdsManager::_loadIndex);
    t.Field("_rewardBasedVideo", &AdsManager::_rewardBasedVideo);
    t.Field("_rewardedLoaded", &AdsManager::_rewardedLoaded);
    t.Field("_canShowRewarded", &AdsManager::_canShowRewarded);
    t.Field("_memorySize", &AdsManager::_memorySize);
    t.Field("_adsInitialized", &AdsManager::_adsInitialized);
    t.Field("analytics", &AdsManager::analytics_);
    t.Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
    t.Method("ShowRectBannerAd", &AdsManager::ShowRectBannerAd);
    t.Method("HideRectBannerAd", &AdsManager::HideRectBannerAd);
    t.Method("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd);
    t.Method("PlayDummyLoading", &AdsManager::PlayDummyLoading);
    t.Method("LogEvent", &AdsManager::LogEvent);
    t.Method("RemoveCover", &AdsManager::RemoveCover);
    // ShowRewardedVideoAd schedules this one by its string name, so the registered name must stay
    // the same.
    t.Method("CheckIfCanShowVideo", &AdsManager::CheckIfCanShowVideo);
}

namespace {
bool online() { return Device::internetReachability() != NetworkReachability::NotReachable; }

// Returns a signed size, because the slot indices are ints and are compared with it.
template <class V>
int count(const V& v) {
    return static_cast<int>(v.size());
}
}  // namespace

// ---- lifecycle ----

void AdsManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (!primary()) {
        // A second manager (the loader scene loaded again) removes itself and does nothing.
        if (Runtime* rt = Runtime::current()) rt->Destroy(&gameObject());
    }
    if (Runtime* rt = Runtime::current()) rt->DontDestroyOnLoad(gameObject());
    if (!primary()) return;

    // The ids are swapped here because Start, which leads to the first requests, runs after Awake
    // and the requests read them from the slots.
    if (isShowTestAds) {
        for (auto& b : bannerReferences) b.bannerID = AdTestUnits::Banner;
        for (auto& r : rectBannerReference) r.rectBannerID = AdTestUnits::Banner;
        for (auto& i : interstitialReferences) i.interstitialId = AdTestUnits::Interstitial;
        rewardedVideoAdID = AdTestUnits::Rewarded;
    }
    _memorySize = static_cast<float>(Device::systemMemorySize());
}

void AdsManager::OnEnable() {
    if (!primary()) return;
    // The handle is kept for OnDisable to stop. Enabling again starts a new loop, which carries on
    // from _bannerLoadedIndex because that is a member.
    bannerLoop_ = StartCoroutine(StartBannerLoop());
}

void AdsManager::OnDisable() {
    if (bannerLoop_) StopCoroutine(bannerLoop_);
    bannerLoop_ = {};
}

void AdsManager::OnDestroy() {
    // The ads go with the manager; the network raises nothing for them after this.
    for (auto& b : bannerReferences) b.Banner.reset();
    for (auto& r : rectBannerReference) r.RectBanner.reset();
    for (auto& i : interstitialReferences) i.InterstitialAd.reset();
    _rewardBasedVideo.reset();
    // A duplicate being destroyed must leave the registered manager in place.
    if (primary()) Instance = nullptr;
}

void AdsManager::Start() {
    if (!primary()) return;
    Log::Info("memory Size = " + fmt::format("{}", _memorySize));

    // Fewer interstitial slots on smaller devices, none at 1024 MB and below.
    if (_memorySize <= 1024) {
        interstitialReferences.clear();
        return;  // no ads and no analytics at start-up
    }
    // With three slots, 2048 MB keeps one, 3072 MB keeps two and a larger device keeps all three.
    // The size checks matter because resize would otherwise add blank slots to a shorter list.
    if (_memorySize <= 2048) {
        if (interstitialReferences.size() > 1) interstitialReferences.resize(1);
    } else if (_memorySize <= 3072) {
        if (interstitialReferences.size() > 2) interstitialReferences.resize(2);
    }

    // Started offline, the network stays uninitialised; a later ShowInterstitialAd call that finds
    // an unready slot starts it.
    if (!online()) return;
    InitializeSdk();
    if (!_analyticsInitialized()) {
        // An analytics failure is only logged, so it cannot break start-up.
        try {
            AnalyticsInitialization();
        } catch (const std::exception& e) {
            Log::Warning(std::string("Exception Generated") + e.what());
        }
    }
}

// ---- the network ----

std::function<void()> AdsManager::Handover(std::function<void(AdsManager&)> step) {
    // The returned callable does not touch the manager itself; it only queues the step on the main
    // loop. The manager is held as a Ref and looked up when the step runs, so a step still queued
    // when the manager goes is skipped.
    return [network = &Ads::Network(), self = Ref<AdsManager>(this), step = std::move(step)] {
        network->RunOnMainLoop([self, step] {
            if (AdsManager* m = self.get()) step(*m);
        });
    };
}

void AdsManager::InitializeSdk() {
    auto onMain = Handover([](AdsManager& m) { m.HandleInitCompleteAction(); });
    Ads::Network().Initialize([onMain](const InitializationStatus&) { onMain(); });
}

void AdsManager::HandleInitCompleteAction() {
    // Each initialisation reports back; the loading starts once.
    if (_adsInitialized) return;
    StartCoroutine(InitializeAds());
}

Routine AdsManager::InitializeAds() {
    // Set before the first wait, so a second completion that arrives during the delays returns
    // early in HandleInitCompleteAction.
    _adsInitialized = true;
    RequestBannerAd();
    // The two waits add up: interstitials begin only after both delays have passed.
    co_await WaitForSecondsRealtime(kRectGroupDelaySeconds);
    RequestRectBannerAd();
    co_await WaitForSecondsRealtime(kInterstitialGroupDelaySeconds);
    RequestInterstitialAd();
}

void AdsManager::SetCover(bool on) {
    // The cover is optional, so callers can switch it without checking for it.
    if (GameObject* c = coverForInterstitial.get()) c->SetActive(on);
}

void AdsManager::RemoveCover() { SetCover(false); }

// ---- bottom banners ----

void AdsManager::RequestBannerAd() { LoadBannerAd(); }

void AdsManager::LoadBannerAd() {
    if (_memorySize <= 1024) return;
    // The index moves on before the result is known, so a slot that fails is not tried again by
    // the chain. With three slots, the first three calls request 0, 1 and 2, and a fourth does
    // nothing.
    if (_loadIndexBannerAD < count(bannerReferences)) RequestBanner(static_cast<size_t>(_loadIndexBannerAD++));
}

void AdsManager::RequestBanner(size_t i) {
    BannerAdReference& slot = bannerReferences[i];
    if (slot.Banner) slot.Banner->Destroy();
    slot.Banner = Ads::Network().CreateBannerView(slot.bannerID, AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom);
    // The counter is shared by all ad kinds, and the number is stored before LoadAd so that a
    // result can be matched to its view. If a slot held 4 and now holds 7, a late result carrying
    // 4 is ignored.
    const uint64_t req = slot.request = ++requests_;
    slot.Banner->OnBannerAdLoaded().Subscribe(Handover([i, req](AdsManager& m) { m.OnBannerResult(i, req, true); }));
    slot.Banner->OnBannerAdLoadFailed().Subscribe(
        [h = Handover([i, req](AdsManager& m) { m.OnBannerResult(i, req, false); })](const AdError&) { h(); });
    slot.Banner->LoadAd(AdRequest{});
    // A new view stays hidden until StartBannerLoop reaches its slot.
    slot.Banner->Hide();
}

void AdsManager::OnBannerResult(size_t i, uint64_t req, bool loaded) {
    if (i >= bannerReferences.size() || bannerReferences[i].request != req) return;  // a view since replaced
    BannerAdReference& slot = bannerReferences[i];
    slot.isBannerLoaded = loaded;
    // The first result, loaded or failed, moves the chain on. Later results for the slot only
    // update its loaded flag.
    if (!slot.loadToNextRect) {
        slot.loadToNextRect = true;
        LoadBannerAd();
    }
}

Routine AdsManager::StartBannerLoop() {
    for (;;) {
        const int n = count(bannerReferences);
        if (n == 0) {  // nothing to rotate; look again later
            co_await WaitForSeconds(kBannerGapSeconds);
            continue;
        }
        // Brings the index into range even if it is negative or past the end: with n = 3, 3
        // becomes 0 and -1 becomes 2. The check above keeps n from being zero here.
        _bannerLoadedIndex = ((_bannerLoadedIndex % n) + n) % n;
        const size_t i = static_cast<size_t>(_bannerLoadedIndex);
        // A slot that has not loaded costs only the gap below, so the rotation does not stall on
        // it.
        if (bannerReferences[i].Banner && bannerReferences[i].isBannerLoaded) {
            bannerReferences[i].Banner->Show();
            co_await WaitForSeconds(kBannerShowSeconds);
            // The list or the view may have changed during the wait, so both are looked up again
            // instead of holding a reference across it.
            if (i < bannerReferences.size() && bannerReferences[i].Banner) bannerReferences[i].Banner->Hide();
        }
        ++_bannerLoadedIndex;
        co_await WaitForSeconds(kBannerGapSeconds);
    }
}

// ---- medium rectangle ----

void AdsManager::RequestRectBannerAd() {
    if (_memorySize <= 1000) return;
    LoadRectAdNext();
}

void AdsManager::LoadRectAdNext() {
    // Works like the bottom banner chain, with its own index, so the two groups advance
    // independently.
    if (_loadIndexRectAD < count(rectBannerReference)) RequestRectBanner(static_cast<size_t>(_loadIndexRectAD++));
}

void AdsManager::RequestRectBanner(size_t i) {
    if (Device::systemMemorySize() <= 1024) return;
    RectBannerAdReference& slot = rectBannerReference[i];
    if (slot.RectBanner) slot.RectBanner->Destroy();
    slot.RectBanner = Ads::Network().CreateBannerView(slot.rectBannerID, AdSize::MediumRectangle(), AdPosition::TopRight);
    const uint64_t req = slot.request = ++requests_;
    slot.RectBanner->OnBannerAdLoaded().Subscribe(
        Handover([i, req](AdsManager& m) { m.OnRectBannerResult(i, req, true); }));
    slot.RectBanner->OnBannerAdLoadFailed().Subscribe(
        [h = Handover([i, req](AdsManager& m) { m.OnRectBannerResult(i, req, false); })](const AdError&) { h(); });
    slot.RectBanner->LoadAd(AdRequest{});
    // Stays hidden until ShowRectBannerAd picks this slot.
    slot.RectBanner->Hide();
}

void AdsManager::OnRectBannerResult(size_t i, uint64_t req, bool loaded) {
    // A result for a view that has since been replaced must not change the new view's flag.
    if (i >= rectBannerReference.size() || rectBannerReference[i].request != req) return;
    RectBannerAdReference& slot = rectBannerReference[i];
    slot.isBannerLoaded = loaded;
    if (!slot.loadToNextRect) {
        slot.loadToNextRect = true;
        LoadRectAdNext();
    }
}

void AdsManager::ShowRectBannerAd() {
    // While a rectangle is up, further calls do nothing until HideRectBannerAd clears the flag.
    if (_isBannerShowing || _memorySize < 1000) return;
    const int n = count(rectBannerReference);
    if (n == 0) return;
    _rectBannerLoadedIndex = ((_rectBannerLoadedIndex % n) + n) % n;
    RectBannerAdReference& slot = rectBannerReference[static_cast<size_t>(_rectBannerLoadedIndex)];
    if (slot.RectBanner) {
        _isBannerShowing = true;
        slot.RectBanner->Show();
    }
}

void AdsManager::HideRectBannerAd() {
    const int n = count(rectBannerReference);
    if (n == 0) return;
    // ShowRectBannerAd leaves the index on the slot it showed, so this finds the same view. The
    // increment after hiding makes the next show use the following slot: 0, 1, 2 and then 0 again
    // with three slots.
    _rectBannerLoadedIndex = ((_rectBannerLoadedIndex % n) + n) % n;
    RectBannerAdReference& slot = rectBannerReference[static_cast<size_t>(_rectBannerLoadedIndex)];
    if (slot.RectBanner) {
        _isBannerShowing = false;
        slot.RectBanner->Hide();
        ++_rectBannerLoadedIndex;
    }
}

// ---- interstitials ----

void AdsManager::RequestInterstitialAd() { LoadNextAd(); }

void AdsManager::LoadNextAd() {
    // Past the last slot, the chain ends by asking the loader, if there is one, to load the game.
    // With two slots that is the third call. A slot that reports a failure still moves the chain
    // towards this point.
    if (_loadIndex < count(interstitialReferences)) {
        RequestInterstitialAd(static_cast<size_t>(_loadIndex++));
        return;
    }
    Log::Info("here");
    if (GameLoader* loader = GameLoader::Instance.get()) {
        Log::Info("yes");
        loader->LoadGame();
    }
}

void AdsManager::RequestInterstitialAd(size_t i) {
    InterstitialReference& slot = interstitialReferences[i];
    if (slot.InterstitialAd) slot.InterstitialAd->Destroy();
    slot.InterstitialAd = Ads::Network().CreateInterstitialAd(slot.interstitialId);
    const uint64_t req = slot.request = ++requests_;
    InterstitialAd& ad = *slot.InterstitialAd;
    // The handlers capture the index and the number, not the slot reference, because they run
    // later, when the list may have been resized.
    ad.OnAdLoaded().Subscribe(Handover([i, req](AdsManager& m) { m.OnInterstitialLoadResult(i, req, true); }));
    ad.OnAdFailedToLoad().Subscribe(
        [h = Handover([i, req](AdsManager& m) { m.OnInterstitialLoadResult(i, req, false); })](const AdError&) {
            h();
        });
    ad.OnAdClosed().Subscribe(Handover([i, req](AdsManager& m) { m.OnInterstitialClosed(i, req); }));
    ad.OnAdFailedToShow().Subscribe(
        [h = Handover([i, req](AdsManager& m) { m.OnInterstitialFailedToShow(i, req); })](const AdError&) { h(); });
    ad.LoadAd(AdRequest{});
}

// Shared by the interstitial handlers: gives null when the slot is gone or a newer request has
// taken it over. The result points into the vector, so it must not be kept after the handler
// returns.
InterstitialReference* AdsManager::CurrentInterstitial(size_t i, uint64_t req) {
    if (i >= interstitialReferences.size() || interstitialReferences[i].request != req) return nullptr;
    return &interstitialReferences[i];
}

void AdsManager::OnInterstitialLoadResult(size_t i, uint64_t req, bool loaded) {
    InterstitialReference* slot = CurrentInterstitial(i, req);
    if (!slot) return;
    if (!loaded) RemoveCover();
    slot->isInterstitialLoaded = loaded;
    // Lets a slot move the chain on once. Without it, the reload after a closed ad would call
    // LoadNextAd again, past the end, and ask the loader for the game a second time.
    if (!slot->_loadNextOnce) {
        slot->_loadNextOnce = true;
        LoadNextAd();
    }
}

void AdsManager::OnInterstitialClosed(size_t i, uint64_t req) {
    InterstitialReference* slot = CurrentInterstitial(i, req);
    if (!slot) return;
    RemoveCover();
    slot->isInterstitialLoaded = false;
    // The closed ad is used up, so the slot is refilled at once. The new number also makes any
    // late event of the old ad stale.
    RequestInterstitialAd(i);
}

void AdsManager::OnInterstitialFailedToShow(size_t i, uint64_t req) {
    if (!CurrentInterstitial(i, req)) return;
    RemoveCover();
}

void AdsManager::ShowInterstitialAd() {
    if (_memorySize < 1024) return;
    // Slots are tried in list order and the first ready one is shown; those passed over are
    // requested again. If slot 0 is not ready and slot 1 is, slot 0 gets a new request and slot 1
    // is shown.
    for (size_t i = 0; i < interstitialReferences.size(); ++i) {
        InterstitialReference& slot = interstitialReferences[i];
        if (slot.isInterstitialLoaded && slot.InterstitialAd) {
            slot.InterstitialAd->Show();
            return;
        }
        // Requests wait for the network, so this call only starts the initialisation and shows
        // nothing.
        if (!_adsInitialized) {
            InitializeSdk();
            return;
        }
        RequestInterstitialAd(i);
    }
}

// ---- rewarded video ----

void AdsManager::ShowRewardedVideoAd() {
    SetCover(true);
    // Records that a show is wanted; OnRewardedLoaded shows a newly loaded ad only while this is
    // set.
    _canShowRewarded = true;
    if (_rewardedLoaded && _rewardBasedVideo) {
        _rewardBasedVideo->Show();
        return;
    }
    if (!_adsInitialized) {
        // There is no request to wait for, so the wish to show is withdrawn and the cover comes
        // down at once.
        CheckIfCanShowVideo();
        return;
    }
    RequestRewardedVideoAd();
    // Limits the wait behind the cover. An ad that loads after the timeout is not shown then, but
    // stays ready for the next ShowRewardedVideoAd call.
    Invoke("CheckIfCanShowVideo", kRewardedTimeoutSeconds);
}

void AdsManager::RequestRewardedVideoAd() {
    // The ad being replaced can never be shown again; it goes, so its events stop.
    if (_rewardBasedVideo) _rewardBasedVideo->Destroy();
    // The flag belongs to the ad just replaced; left set, it would let ShowRewardedVideoAd show
    // the new one before it has loaded.
    _rewardedLoaded = false;
    _rewardBasedVideo = Ads::Network().CreateRewardedAd(rewardedVideoAdID);
    const uint64_t req = rewardedRequest_ = ++requests_;
    RewardedAd& ad = *_rewardBasedVideo;
    ad.OnAdLoaded().Subscribe(Handover([req](AdsManager& m) { m.OnRewardedLoaded(req); }));
    ad.OnAdFailedToLoad().Subscribe(
        [h = Handover([req](AdsManager& m) { m.OnRewardedFailed(req); })](const AdError&) { h(); });
    // Earning and closing are separate events, so an ad closed without a reward only lowers the
    // cover.
    ad.OnUserEarnedReward().Subscribe(
        [h = Handover([req](AdsManager& m) { m.OnRewardedEarned(req); })](const AdReward&) { h(); });
    ad.OnAdClosed().Subscribe(Handover([req](AdsManager& m) { m.OnRewardedClosed(req); }));
    ad.OnAdFailedToShow().Subscribe(
        [h = Handover([req](AdsManager& m) { m.OnRewardedFailed(req); })](const AdError&) { h(); });
    ad.LoadAd(AdRequest{});
}

void AdsManager::OnRewardedLoaded(uint64_t req) {
    if (req != rewardedRequest_) return;
    _rewardedLoaded = true;
    if (_canShowRewarded) {
        // The pending timeout would otherwise take the cover away while the ad is showing.
        CancelInvoke("CheckIfCanShowVideo");
        _rewardBasedVideo->Show();
    }
}

void AdsManager::OnRewardedFailed(uint64_t req) {
    if (req != rewardedRequest_) return;
    _rewardedLoaded = false;
    // A failed load and a failed show both end here, which also cancels a timeout still pending.
    CheckIfCanShowVideo();
}

void AdsManager::OnRewardedClosed(uint64_t req) {
    if (req != rewardedRequest_) return;
    _rewardedLoaded = false;
    SetCover(false);
}

void AdsManager::OnRewardedEarned(uint64_t req) {
    if (req != rewardedRequest_) return;
    OnRewardedVideoComplete();
}

void AdsManager::CheckIfCanShowVideo() {
    // When called early by a failure, the timeout may still be pending. Left alone, it could cut
    // short the wait of a later request.
    if (IsInvoking("CheckIfCanShowVideo")) CancelInvoke("CheckIfCanShowVideo");
    _canShowRewarded = false;
    SetCover(false);
}

void AdsManager::OnRewardedVideoComplete() {
    // The hook is chosen when the reward is earned, so rewardId must be set by then. An id without
    // a hook does nothing.
    if (const RewardHook* hook = RewardHooks::ForRewardId(rewardId)) hook->Invoke();
}

// ---- dummy loading ----

void AdsManager::PlayDummyLoading() { StartCoroutine(StartDummyLoading()); }

Routine AdsManager::StartDummyLoading() {
    ShowRectBannerAd();
    SetCover(true);
    co_await WaitForSeconds(kDummyLoadingSeconds);
    // Hiding also advances the rectangle index, so the next dummy loading uses the following slot.
    HideRectBannerAd();
    SetCover(false);
}

// ---- analytics ----

void AdsManager::LogEvent(const std::string& message) {
    if (_memorySize < 1024) return;
    if (!_analyticsInitialized()) {
        // Dropped, not queued; while the back-end is not ready each event starts another check.
        if (online()) {
            // The caller is only logging an event, so an initialisation error must not reach it.
            try {
                AnalyticsInitialization();
            } catch (const std::exception& e) {
                Log::Warning(std::string("Exception Generated") + e.what());
            }
        }
        return;
    }
    try {
        Analytics::Backend().LogEvent(message);
    } catch (...) {
        // A lost event is not worth a message.
    }
}

void AdsManager::AnalyticsInitialization() {
    AnalyticsBackend* backend = &Analytics::Backend();
    // The continuation runs on another thread: it reaches only the shared state and the back-end.
    backend->CheckAndFixDependenciesAsync([state = analytics_, backend](DependencyStatus status) {
        // Collection is switched on before the status is recorded, so whoever sees the recorded
        // status finds it already enabled.
        if (status == DependencyStatus::Available) backend->SetAnalyticsCollectionEnabled(true);
        state->Record(status);
    });
}

}  // namespace st
