#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/analytics/DependencyStatus.h"
#include "platform/data/FieldOps.h"

namespace st {

// The ad manager's analytics state: the last dependency status and whether collection is on.
// Dependency checks complete on other threads; both values live in one atomic word, so the
// main loop never reads a flag without the status that came with it.
class AnalyticsState {
public:
    bool initialized() const { return (word_.load(std::memory_order_acquire) & kInitialized) != 0; }
    DependencyStatus status() const {
        return static_cast<DependencyStatus>(word_.load(std::memory_order_acquire) & kStatusMask);
    }
    // Any thread: records a check's result. Available sets the flag; anything else leaves it.
    void Record(DependencyStatus status) {
        const uint32_t s = static_cast<uint32_t>(status) & kStatusMask;
        uint32_t old = word_.load(std::memory_order_relaxed);
        uint32_t next;
        do {
            next = s | (status == DependencyStatus::Available ? kInitialized : (old & kInitialized));
        } while (!word_.compare_exchange_weak(old, next, std::memory_order_release, std::memory_order_relaxed));
    }

private:
    static constexpr uint32_t kStatusMask = 0xFF;
    static constexpr uint32_t kInitialized = 0x100;
    std::atomic<uint32_t> word_{static_cast<uint32_t>(DependencyStatus::UnavailableOther)};
};

// In the state dump as {"_analyticsInitialized": bool, "_dependencyStatus": int}; it is made at
// run time, never set from a scene file.
ST_FIELD_OPS(std::shared_ptr<AnalyticsState>);

}  // namespace st
