#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "platform/ads/AdError.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/LocalAdState.h"
#include "platform/ads/LockstepWorker.h"
#include "platform/ads/SeededGenerator.h"

namespace st {

// What the local network and its ad objects share: the worker that raises every event, the
// worker's generator, the settings, the presenter and the main-loop executor.
class LocalAdCore : public std::enable_shared_from_this<LocalAdCore> {
public:
    struct LoadOutcome {
        bool filled = false;
        AdError error;
        int64_t latencyUs = 0;
    };

    LocalAdCore(AdSettings settings, uint64_t seed, std::unique_ptr<AdPresenter> presenter,
                std::shared_ptr<MainLoopExecutor> executor);
    ~LocalAdCore();

    LockstepWorker& worker() { return worker_; }
    AdPresenter& presenter() { return *presenter_; }  // main thread
    const AdSettings& settings() const { return settings_; }
    uint64_t NextId() { return ++lastId_; }
    // Main thread: the game's unscaled time of this frame, which requests are timed from.
    int64_t Now() const;

    void Initialize(AdNetwork::InitCallback onComplete);
    // Starts a load of `ad`. On the worker, after the load latency: `settle` is handed to the
    // main loop (it records the result on the ad), then `raise` raises the ad's event.
    void StartLoad(const std::shared_ptr<LocalAdState>& ad, std::function<void(const LoadOutcome&)> raise,
                   std::function<void(bool filled)> settle);
    // Raises an event on the worker at the next frame, unless the ad is destroyed by then.
    void RaiseSoon(const std::shared_ptr<LocalAdState>& ad, std::function<void()> raise);

private:
    LoadOutcome DecideLoad(const LocalAdState& ad);  // worker only

    AdSettings settings_;
    SeededGenerator rng_;  // worker only
    std::unique_ptr<AdPresenter> presenter_;
    std::shared_ptr<MainLoopExecutor> executor_;
    std::atomic<bool> initialized_{false};
    uint64_t lastId_ = 0;
    LockstepWorker worker_;  // last: it stops before the rest goes
};

}  // namespace st
