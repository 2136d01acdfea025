/*
 * Checks the parsers behind the device queries on fixed text, then the overrides that replace the
 * real readings. The overrides are static and outlast a test, so each test clears its own with
 * nullopt.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"

namespace st {
namespace {

TEST(Device, MemInfoInMegabytes) {
    // Kilobytes are divided by 1024: 24576000 / 1024 = 24000. Text without a MemTotal line gives
    // -1.
    EXPECT_EQ(Device::ParseMemInfoMb("MemTotal:       24576000 kB\nMemFree: 1 kB\n"), 24000);
    EXPECT_EQ(Device::ParseMemInfoMb("MemFree: 1 kB\n"), -1);
    EXPECT_GT(Device::systemMemorySize(), 0);
    Runtime rt;
    Device::OverrideMemory(900);
    EXPECT_EQ(Device::systemMemorySize(), 900);
    Device::OverrideMemory(std::nullopt);
}

TEST(Device, ReachabilityFromTheDefaultRoute) {
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    const struct {
        std::string routes;
        bool online;
    } cases[] = {
        {std::string(header) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n", true},
        {std::string(header) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", false},  // no default
        {std::string(header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", false},     // loopback
        {std::string(header) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\n", false},  // not up
        {"", false},
    };
    // A route counts only if its destination is all zeros, its interface is up and it is not the
    // loopback; empty text means offline.
    for (const auto& c : cases) EXPECT_EQ(Device::ParseRouteHasDefault(c.routes.c_str()), c.online) << c.routes;
    Runtime rt;
    Device::OverrideReachability(true);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::OverrideReachability(false);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::OverrideReachability(std::nullopt);
}

}  // namespace
}  // namespace st
