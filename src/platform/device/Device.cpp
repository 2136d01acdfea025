/*
 * Reports memory size and network reachability. A value set on the current DeviceSystem wins;
 * otherwise the answer is parsed from a file under /proc. Memory is read once and cached, while
 * the routes are read again on each call because they can change during a run. The parsers take
 * plain text, so they work without the real files.
 */
#include "platform/device/Device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/DeviceSystem.h"

namespace st {
namespace {

// A file that cannot be opened gives an empty string, which the parsers report as -1 or false.
std::string slurp(const char* path) {
    std::ifstream in(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

int Device::ParseMemInfoMb(const char* text) {
    const char* p = std::strstr(text, "MemTotal:");
    if (!p) return -1;
    // 9 is the length of "MemTotal:", and strtoll skips the spaces after it. The figure is in kB:
    // "MemTotal: 16384000 kB" gives 16384000 / 1024 = 16000 MB.
    long long kb = std::strtoll(p + 9, nullptr, 10);
    if (kb <= 0) return -1;
    return static_cast<int>(kb / 1024);
}

bool Device::ParseRouteHasDefault(const char* text) {
    // /proc/net/route: "Iface Destination Gateway Flags ..." with hex fields; the first line is
    // the header. A default route has destination 00000000 and the UP flag (0x1).
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string iface, dest, gw, flags;
        // A row with fewer than four fields is skipped, not treated as an error.
        if (!(ls >> iface >> dest >> gw >> flags)) continue;
        if (iface == "lo" || dest != "00000000") continue;
        // Flags are hexadecimal: "0003" has the lowest bit set and counts as up, "0002" does not.
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (f & 0x1) return true;
    }
    return false;
}

int Device::systemMemorySize() {
    // Checked before the cache, so an override can be set or cleared at any time and takes effect
    // on the next call.
    if (const DeviceSystem* d = DeviceSystem::Current(); d && d->memoryMb) return *d->memoryMb;
    static const int cached = [] {
        int mb = ParseMemInfoMb(slurp("/proc/meminfo").c_str());
        // 1024 MB is assumed when the file gives no usable figure, so callers get a positive
        // number here.
        return mb > 0 ? mb : 1024;
    }();
    return cached;
}

NetworkReachability Device::internetReachability() {
    if (const DeviceSystem* d = DeviceSystem::Current(); d && d->online)
        return *d->online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    return ParseRouteHasDefault(slurp("/proc/net/route").c_str()) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                   : NetworkReachability::NotReachable;
}

// An empty optional clears the override. With no runtime there is nothing to clear, so only an
// actual value is worth a warning.
void Device::OverrideMemory(std::optional<int> mb) {
    if (DeviceSystem* d = DeviceSystem::Current())
        d->memoryMb = mb;
    else if (mb)
        Log::Warning("Device: no runtime runs; the memory override is not kept");
}
void Device::OverrideReachability(std::optional<bool> online) {
    if (DeviceSystem* d = DeviceSystem::Current())
        d->online = online;
    else if (online)
        Log::Warning("Device: no runtime runs; the reachability override is not kept");
}

}  // namespace st
