// The ad network, the analytics back-end and the device overrides belong to the runtime they
// were installed in: it takes them down with it, and the next runtime starts without them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/ads/TestAdBackend.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "support/RunBinary.h"

namespace st {
namespace {

TEST(RuntimeServices, EndWithTheirRuntimeAndTheNextStartsWithout) {
    test::TempDir dir("services");
    const std::string file = dir / "events.jsonl";
    const int machineMb = Device::systemMemorySize();
    {
        Runtime rt;
        auto net = std::make_unique<TestAdBackend>();
        AdNetwork* installed = net.get();
        Ads::Install(std::move(net));
        EXPECT_EQ(&Ads::Network(), installed);
        auto events = std::make_unique<LocalAnalytics>(file);
        events->SetAnalyticsCollectionEnabled(true);
        Analytics::Install(std::move(events));
        Analytics::Backend().LogEvent("user_at_main_menu");
        Device::OverrideMemory(machineMb + 1);
        EXPECT_EQ(Device::systemMemorySize(), machineMb + 1);
    }
    // The back-end was flushed when its runtime went.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("user_at_main_menu"), std::string::npos) << text.str();

    Runtime next;
    EXPECT_EQ(dynamic_cast<TestAdBackend*>(&Ads::Network()), nullptr);
    EXPECT_EQ(dynamic_cast<LocalAnalytics*>(&Analytics::Backend()), nullptr);
    EXPECT_EQ(Device::systemMemorySize(), machineMb);
}

}  // namespace
}  // namespace st
