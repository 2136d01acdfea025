/*
 * Decides the fate of each ad request and times its events. Calls on the main thread post jobs to
 * the worker, stamped with the game's unscaled time; for a load, the worker draws the outcome,
 * lets the latency pass, hands the result to the main loop through the executor and raises the
 * event itself. The shared LocalAdState carries the destroyed flag and the load generation that
 * let late jobs drop out.
 */
#include "platform/ads/LocalAdCore.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ads/AdTestUnits.h"
#include "platform/core/Runtime.h"

namespace st {
namespace {
// Rounds rather than truncates, so 0.3 s is 300,000 us even if the product falls just short.
int64_t toUs(double s) { return static_cast<int64_t>(std::llround(s * 1e6)); }

std::optional<AdFormat> testUnitFormat(const std::string& unit) {
    if (unit == AdTestUnits::Banner) return AdFormat::Banner;
    if (unit == AdTestUnits::Interstitial) return AdFormat::Interstitial;
    if (unit == AdTestUnits::Rewarded) return AdFormat::Rewarded;
    return std::nullopt;
}
}  // namespace

LocalAdCore::LocalAdCore(AdSettings settings, uint64_t seed, std::unique_ptr<AdPresenter> presenter,
                         std::shared_ptr<MainLoopExecutor> executor)
    : settings_(std::move(settings)),
      rng_(seed ^ 0xAD5EED00C0FFEEull),  // a stream of its own, apart from the run's generator
      presenter_(std::move(presenter)),
      executor_(std::move(executor)) {}

// Jobs hold a bare this, so the worker must stop before the members go.
LocalAdCore::~LocalAdCore() { worker_.Stop(); }

int64_t LocalAdCore::Now() const {
    // A network installed in the middle of a run starts from the run's clock, not from zero.
    if (Runtime* rt = Runtime::current()) return rt->clock().unscaledUs;
    return worker_.now();
}

void LocalAdCore::Initialize(AdNetwork::InitCallback onComplete) {
    const int64_t now = Now();
    // Once initialised, a later call completes without the latency. A call made while the first is
    // still pending waits its own full latency.
    const int64_t due = initialized_ ? now : now + toUs(settings_.initLatencySeconds);
    worker_.Post(due, [this, cb = std::move(onComplete)] {
        initialized_ = true;
        if (cb) cb(InitializationStatus{true, "local ad network \"" + settings_.applicationId + "\" ready"});
    });
}

LocalAdCore::LoadOutcome LocalAdCore::DecideLoad(const LocalAdState& ad) {
    // Every load draws the same three numbers, so one odd request never shifts the others.
    LoadOutcome o;
    o.latencyUs = rng_.Range(toUs(settings_.loadLatencyMinSeconds), toUs(settings_.loadLatencyMaxSeconds));
    const double failRoll = rng_.Unit();
    const double fillRoll = rng_.Unit();

    std::optional<AdFormat> format = testUnitFormat(ad.unitId);
    const bool testUnit = format.has_value();
    if (!format)
        if (auto it = settings_.units.find(ad.unitId); it != settings_.units.end()) format = it->second;
    // The request is checked first, then the rolls: with failureRate 0.05 and fillRate 0.9, a
    // failRoll of 0.03 loses the request, while 0.5 with a fillRoll of 0.95 gives NoFill unless it
    // is a test unit.
    if (!format) {
        o.error = {AdError::InvalidRequest, "unit \"" + ad.unitId + "\" is not served by this network"};
    } else if (*format != ad.format) {
        o.error = {AdError::InvalidRequest, "unit \"" + ad.unitId + "\" serves " + AdFormatName(*format) +
                                                " ads, not " + AdFormatName(ad.format) + " ads"};
    } else if (failRoll < settings_.failureRate) {
        o.error = {AdError::NetworkError, "the request was lost"};
    } else if (testUnit || fillRoll < settings_.fillRate) {
        o.filled = true;
    } else {
        o.error = {AdError::NoFill, "no ad to show"};
    }
    return o;
}

void LocalAdCore::StartLoad(const std::shared_ptr<LocalAdState>& ad, std::function<void(const LoadOutcome&)> raise,
                            std::function<void(bool filled)> settle) {
    // A newer load makes older ones stale: their jobs find another generation and drop out.
    const uint32_t gen = ++ad->loadGeneration;
    ad->loaded = false;
    const int64_t requestedAt = Now();
    worker_.Post(requestedAt, [this, ad, gen, requestedAt, raise = std::move(raise), settle = std::move(settle)] {
        const LoadOutcome o = DecideLoad(*ad);
        worker_.Post(requestedAt + o.latencyUs, [this, ad, gen, o, raise, settle] {
            if (ad->destroyed || ad->loadGeneration != gen) return;
            // Posted before raise, so a step the event handler hands to the main loop finds the
            // result already settled. The check is repeated there because the ad may be destroyed
            // or reloaded in between.
            executor_->Post([ad, gen, filled = o.filled, settle] {
                if (!ad->destroyed && ad->loadGeneration == gen) settle(filled);
            });
            raise(o);
        });
    });
}

void LocalAdCore::RaiseSoon(const std::shared_ptr<LocalAdState>& ad, std::function<void()> raise) {
    worker_.Post(Now(), [ad, raise = std::move(raise)] {
        if (!ad->destroyed) raise();
    });
}

}  // namespace st
