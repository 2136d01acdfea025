#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/ads/AdFormat.h"

namespace st {

// One ad object of the local network, shared by the object the game holds and the tasks on
// the network's worker. The atomics are read on the worker; the rest is main-thread state.
struct LocalAdState {
    LocalAdState(uint64_t id_, std::string unit, AdFormat f) : id(id_), unitId(std::move(unit)), format(f) {}

    const uint64_t id;
    const std::string unitId;
    const AdFormat format;
    std::atomic<bool> destroyed{false};
    std::atomic<uint32_t> loadGeneration{0};  // a newer load makes an older result void

    // Main thread only.
    bool loaded = false;
    bool shown = false;    // full-screen ads: used up until the next load
    bool visible = true;   // banner views start visible
};

}  // namespace st
