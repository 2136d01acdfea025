#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/LocalAdCore.h"

namespace st {

// What the local network's full-screen ads (interstitials, rewarded videos) share: loading
// through the network's core, refusing a show that isn't ready, and going quiet on Destroy.
// `Base` is the SDK-side ad class; its events have the same names for both kinds. Each kind
// supplies Present(), which puts the house ad on screen.
template <class Base>
class LocalFullScreenAd : public Base {
public:
    void LoadAd(const AdRequest&) override {
        if (ad_->destroyed) return;
        ad_->shown = false;
        core_->StartLoad(
            ad_,
            [events = this->events_](const LocalAdCore::LoadOutcome& o) {
                if (o.filled)
                    events->loaded.Raise();
                else
                    events->failedToLoad.Raise(o.error);
            },
            [ad = ad_](bool filled) { ad->loaded = filled; });
    }

    void Show() override {
        if (ad_->destroyed) return;
        if (!ad_->loaded || ad_->shown) {
            const char* why = ad_->shown ? "the ad was already shown" : "the ad is not loaded";
            core_->RaiseSoon(ad_, [events = this->events_, why] { events->failedToShow.Raise({AdError::NotReady, why}); });
            return;
        }
        ad_->shown = true;
        onScreen_ = true;
        Present();
    }

    void Destroy() override {
        if (ad_->destroyed.exchange(true)) return;
        this->events_->loaded.Clear();
        this->events_->failedToLoad.Clear();
        this->events_->closed.Clear();
        this->events_->failedToShow.Clear();
        if (onScreen_) core_->presenter().Dismiss(ad_->id);
        onScreen_ = false;
    }

    uint64_t id() const { return ad_->id; }

protected:
    LocalFullScreenAd(std::shared_ptr<LocalAdCore> core, const std::string& unitId, AdFormat format)
        : Base(unitId), core_(std::move(core)), ad_(std::make_shared<LocalAdState>(core_->NextId(), unitId, format)) {}

    virtual void Present() = 0;

    // The close of the house ad: raised on the main loop like every other event. The presenter
    // drops its callbacks when the ad is destroyed, so the ad is still alive when this runs.
    void Closed() {
        onScreen_ = false;
        core_->RaiseSoon(ad_, [events = this->events_] { events->closed.Raise(); });
    }

    std::shared_ptr<LocalAdCore> core_;
    std::shared_ptr<LocalAdState> ad_;
    bool onScreen_ = false;
};

}  // namespace st
