/*
 * Gives the game ad objects that count calls into a shared TestAd record instead of loading
 * anything. Each constructor also puts the ad's event holder into the record, so what a test
 * raises there reaches the handlers the game subscribed. The back-end keeps the records after the
 * ad objects are gone, and holds initialisation callbacks until the test completes them. The mutex
 * covers the callbacks and their counter, not the list of ads.
 */
#include "platform/ads/TestAdBackend.h"

namespace st {
namespace {
class TestBanner final : public BannerView {
public:
    // The base class is initialised before rec_, so rec->unitId is read before rec is moved from.
    TestBanner(std::shared_ptr<TestAd> rec, const AdSize& size, AdPosition pos)
        : BannerView(rec->unitId, size, pos), rec_(std::move(rec)) {
        rec_->bannerEvents = events_;
        rec_->size = size;
        rec_->position = pos;
    }
    ~TestBanner() override { Destroy(); }
    void LoadAd(const AdRequest&) override { ++rec_->loads; }
    void Show() override {
        ++rec_->shows;
        rec_->visible = true;
    }
    void Hide() override {
        ++rec_->hides;
        rec_->visible = false;
    }
    // Runs again from the destructor after an explicit call; setting the flag and clearing the
    // handlers twice changes nothing.
    void Destroy() override {
        rec_->destroyed = true;
        events_->loaded.Clear();
        events_->failedToLoad.Clear();
    }

private:
    std::shared_ptr<TestAd> rec_;
};

class TestInterstitial final : public InterstitialAd {
public:
    explicit TestInterstitial(std::shared_ptr<TestAd> rec) : InterstitialAd(rec->unitId), rec_(std::move(rec)) {
        rec_->interstitialEvents = events_;
    }
    ~TestInterstitial() override { Destroy(); }
    void LoadAd(const AdRequest&) override { ++rec_->loads; }
    // Counts the call even if no load was reported; the outcome comes from the test, through
    // Closed or FailedToShow on the record.
    void Show() override { ++rec_->shows; }
    void Destroy() override {
        rec_->destroyed = true;
        events_->loaded.Clear();
        events_->failedToLoad.Clear();
        events_->closed.Clear();
        events_->failedToShow.Clear();
    }

private:
    std::shared_ptr<TestAd> rec_;
};

class TestRewarded final : public RewardedAd {
public:
    explicit TestRewarded(std::shared_ptr<TestAd> rec) : RewardedAd(rec->unitId), rec_(std::move(rec)) {
        rec_->rewardedEvents = events_;
    }
    ~TestRewarded() override { Destroy(); }
    void LoadAd(const AdRequest&) override { ++rec_->loads; }
    void Show() override { ++rec_->shows; }
    void Destroy() override {
        rec_->destroyed = true;
        events_->loaded.Clear();
        events_->failedToLoad.Clear();
        events_->userEarnedReward.Clear();
        events_->closed.Clear();
        events_->failedToShow.Clear();
    }

private:
    std::shared_ptr<TestAd> rec_;
};
}  // namespace

void TestAdBackend::Initialize(InitCallback onComplete) {
    std::lock_guard lock(mutex_);
    ++initializeCalls_;
    waiting_.push_back(std::move(onComplete));
}

int TestAdBackend::initializeCalls() const {
    std::lock_guard lock(mutex_);
    return initializeCalls_;
}

void TestAdBackend::CompleteInitialization(InitializationStatus status) {
    std::vector<InitCallback> callbacks;
    {
        std::lock_guard lock(mutex_);
        // Taking the list out lets the callbacks run unlocked, so one may call Initialize again;
        // that new callback waits for the next completion. Callbacks that have run are gone, so a
        // second completion doesn't repeat them.
        callbacks.swap(waiting_);
    }
    for (auto& cb : callbacks)
        if (cb) cb(status);
}

std::unique_ptr<BannerView> TestAdBackend::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                            AdPosition position) {
    // Records are never removed, so size plus one gives a unique serial across formats: a banner
    // made first gets 1, a rewarded ad made next gets 2.
    auto rec = std::make_shared<TestAd>(AdFormat::Banner, unitId, ads_.size() + 1);
    ads_.push_back(rec);
    return std::make_unique<TestBanner>(rec, size, position);
}

std::unique_ptr<InterstitialAd> TestAdBackend::CreateInterstitialAd(const std::string& unitId) {
    auto rec = std::make_shared<TestAd>(AdFormat::Interstitial, unitId, ads_.size() + 1);
    ads_.push_back(rec);
    return std::make_unique<TestInterstitial>(rec);
}

std::unique_ptr<RewardedAd> TestAdBackend::CreateRewardedAd(const std::string& unitId) {
    auto rec = std::make_shared<TestAd>(AdFormat::Rewarded, unitId, ads_.size() + 1);
    ads_.push_back(rec);
    return std::make_unique<TestRewarded>(rec);
}

std::vector<std::shared_ptr<TestAd>> TestAdBackend::Of(AdFormat format) const {
    std::vector<std::shared_ptr<TestAd>> out;
    for (auto& a : ads_)
        if (a->format == format) out.push_back(a);
    return out;
}

// Searches from the newest end. With banners made for units "a", "b", "a", asking for "a" gives
// the third and an empty unit also gives the third, while "b" gives the second.
std::shared_ptr<TestAd> TestAdBackend::Latest(AdFormat format, const std::string& unitId) const {
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if ((*it)->format == format && (unitId.empty() || (*it)->unitId == unitId)) return *it;
    return nullptr;
}

}  // namespace st
