/*
 * Loads a banner through the shared core and pushes its visibility to the core's presenter. The
 * wanted visibility and the load result sit in a shared ad state, and the banner is shown when
 * both are true, so a Show before a fill just records the wish.
 */
#include "platform/ads/LocalBannerView.h"

namespace st {

LocalBannerView::LocalBannerView(std::shared_ptr<LocalAdCore> core, const std::string& unitId, const AdSize& size,
                                 AdPosition position)
    : BannerView(unitId, size, position),
      core_(std::move(core)),
      ad_(std::make_shared<LocalAdState>(core_->NextId(), unitId, AdFormat::Banner)) {
    core_->presenter().AddBanner(ad_->id, unitId, size, position);
}

LocalBannerView::~LocalBannerView() { Destroy(); }

void LocalBannerView::LoadAd(const AdRequest&) {
    if (ad_->destroyed) return;
    // The callback given to the core holds the core weakly, so that callback doesn't keep it
    // alive, while the ad state is held strongly and outlives this view.
    std::weak_ptr<LocalAdCore> core = core_;
    core_->StartLoad(
        ad_,
        [events = events_](const LocalAdCore::LoadOutcome& o) {
            if (o.filled)
                events->loaded.Raise();
            else
                events->failedToLoad.Raise(o.error);
        },
        [core, ad = ad_](bool filled) {
            ad->loaded = filled;
            if (auto c = core.lock()) c->presenter().SetBannerVisible(ad->id, ad->visible && ad->loaded);
        });
    Refresh();
}

void LocalBannerView::Show() {
    if (ad_->destroyed) return;
    ad_->visible = true;
    Refresh();
}

void LocalBannerView::Hide() {
    if (ad_->destroyed) return;
    ad_->visible = false;
    Refresh();
}

void LocalBannerView::Destroy() {
    // The exchange lets one call through, so the destructor does nothing after an explicit
    // Destroy.
    if (ad_->destroyed.exchange(true)) return;
    events_->loaded.Clear();
    events_->failedToLoad.Clear();
    core_->presenter().RemoveBanner(ad_->id);
}

void LocalBannerView::Refresh() { core_->presenter().SetBannerVisible(ad_->id, ad_->visible && ad_->loaded); }

}  // namespace st
