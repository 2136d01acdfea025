#pragma once
#include <optional>

namespace st {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Facts about the machine the game runs on. Overrides (from the command line or tests) win
// over what the machine reports.
class Device {
public:
    // System memory in MB, from /proc/meminfo unless overridden.
    static int systemMemorySize();
    // Whether the internet may be reachable: a default route on a non-loopback interface.
    // Nothing is sent.
    static NetworkReachability internetReachability();

    // Overrides of the running Runtime (its DeviceSystem): they end with it.
    static void OverrideMemory(std::optional<int> mb);
    static void OverrideReachability(std::optional<bool> online);

    // Parsers, public for tests.
    static int ParseMemInfoMb(const char* text);  // -1 when MemTotal is missing
    static bool ParseRouteHasDefault(const char* text);
};

}  // namespace st
