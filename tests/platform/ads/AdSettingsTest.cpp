/*
 * Reads ad settings from JSON and checks the values, the refusals and the fallback when the
 * default file is absent. LoadFile takes a path and Parse takes text with a name for the messages;
 * both return whether they succeeded and fill either the settings or an error string. The shipped
 * files are also held against the loader scene, whose ad units they have to cover. The last test
 * goes through Ads::Configure and changes the shared assets root and log, so it puts the root
 * back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/ads/AdSettings.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"

namespace st {
namespace {

// The scene names the units and the settings give each its format, so the two have to agree. With
// the local network, a load for an unknown unit or one of another format ends in an error.
TEST(AdSettings, TheShippedSettingsServeEveryUnitOfTheLoaderScene) {
    AdSettings s;
    std::string err;
    ASSERT_TRUE(AdSettings::LoadFile(std::string(STUNT_SOURCE_ASSETS) + "/ads/local.json", s, err)) << err;
    EXPECT_EQ(s.network, AdSettings::Network::Local);
    EXPECT_FALSE(s.applicationId.empty());

    std::string text;
    ASSERT_TRUE(Assets::ReadText(std::string(STUNT_SOURCE_ASSETS) + "/scenes/loader.json", text));
    const auto scene = nlohmann::json::parse(text);
    // Points into scene, which has to outlive it. Objects without components are skipped, since
    // at() would throw for them; with several AdsManager components the last one would be used.
    const nlohmann::json* ads = nullptr;
    for (const auto& o : scene.at("objects"))
        if (o.contains("components"))
            for (const auto& c : o.at("components"))
                if (c.at("type") == "AdsManager") ads = &c;
    ASSERT_NE(ads, nullptr);
    // An empty list is refused first, because the loop would otherwise pass without checking
    // anything. A failed ASSERT leaves only this lambda, so the other lists are still checked.
    auto expect = [&](const nlohmann::json& list, const char* key, AdFormat f) {
        ASSERT_FALSE(list.empty()) << key;
        for (const auto& slot : list) {
            const std::string unit = slot[key];
            ASSERT_TRUE(s.units.count(unit)) << unit;
            EXPECT_EQ(s.units.at(unit), f) << unit;
        }
    };
    expect((*ads)["bannerReferences"], "bannerID", AdFormat::Banner);
    expect((*ads)["rectBannerReference"], "rectBannerID", AdFormat::Banner);
    expect((*ads)["interstitialReferences"], "interstitialId", AdFormat::Interstitial);
    EXPECT_EQ((*ads)["interstitialReferences"].size(), 3u);
    EXPECT_EQ(s.units.at((*ads)["rewardedVideoAdID"]), AdFormat::Rewarded);

    // s still holds the local settings at this point, so the None below has to come from this
    // file.
    ASSERT_TRUE(AdSettings::LoadFile(std::string(STUNT_SOURCE_ASSETS) + "/ads/none.json", s, err)) << err;
    EXPECT_EQ(s.network, AdSettings::Network::None);
}

TEST(AdSettings, ReadsEverySetting) {
    AdSettings s;
    std::string err;
    ASSERT_TRUE(AdSettings::Parse(R"({"network": "local", "applicationId": "app", "initLatencySeconds": 1.5,
        "loadLatencySeconds": {"min": 0.1, "max": 0.9}, "fillRate": 0.25, "failureRate": 0.5,
        "units": {"a/b": "banner", "c": "rewarded"}})",
                                  "s.json", s, err))
        << err;
    EXPECT_EQ(s.applicationId, "app");
    EXPECT_DOUBLE_EQ(s.initLatencySeconds, 1.5);
    EXPECT_DOUBLE_EQ(s.loadLatencyMinSeconds, 0.1);
    EXPECT_DOUBLE_EQ(s.loadLatencyMaxSeconds, 0.9);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.failureRate, 0.5);
    EXPECT_EQ(s.units.at("a/b"), AdFormat::Banner);
    EXPECT_EQ(s.units.at("c"), AdFormat::Rewarded);
    // A single number stands for both ends of the range: 2 gives min 2 and max 2 and replaces the
    // 0.1 and 0.9 read before. The network may be left out.
    ASSERT_TRUE(AdSettings::Parse(R"({"applicationId": "app", "loadLatencySeconds": 2})", "s.json", s, err));
    EXPECT_DOUBLE_EQ(s.loadLatencyMinSeconds, 2);
    EXPECT_DOUBLE_EQ(s.loadLatencyMaxSeconds, 2);
}

TEST(AdSettings, BadSettingsGetOneMessageNamingTheFileAndTheSetting) {
    // Each message is compared as a beginning, so some entries stop before the part that quotes
    // the bad value. Names are matched by exact case, which makes fillrate an unknown setting.
    // 1e400 is too large for a double, so the JSON parser refuses it before the range check can,
    // and the message says malformed JSON.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"applicationId": "a", "fillRate": 1.5})", "s.json: /fillRate: expected a number from 0 to 1, got 1.5"},
        {R"({"applicationId": "a", "failureRate": "high"})", "s.json: /failureRate: expected a number from 0 to 1"},
        {R"({"applicationId": "a", "initLatencySeconds": -1})", "s.json: /initLatencySeconds: expected a number"},
        {R"({"applicationId": "a", "loadLatencySeconds": {"min": 2, "max": 1}})",
         "s.json: /loadLatencySeconds: max is below min"},
        {R"({"applicationId": "a", "loadLatencySeconds": {"min": 2}})", "s.json: /loadLatencySeconds: expected both"},
        {R"({"applicationId": "a", "loadLatencySeconds": {"min": 0, "max": 1, "mean": 3}})",
         "s.json: /loadLatencySeconds/mean: unknown setting"},
        {R"({"applicationId": "a", "fillrate": 1})", "s.json: /fillrate: unknown setting"},
        {R"({"network": "admob"})", "s.json: /network: expected \"local\" or \"none\", got \"admob\""},
        {R"({"network": "local"})", "s.json: /applicationId: the local network needs an application identifier"},
        {R"({"applicationId": 12})", "s.json: /applicationId: expected a string, got 12"},
        {R"({"applicationId": "a", "units": {"x/y": "video"}})",
         "s.json: /units/\"x/y\": expected \"banner\", \"interstitial\" or \"rewarded\", got \"video\""},
        {R"({"applicationId": "a", "units": ["x"]})", "s.json: /units: expected an object"},
        {R"([1, 2])", "s.json: /: expected an object of settings"},
        {R"({"applicationId": "a",)", "s.json: malformed JSON"},
        {R"({"applicationId": "a", "fillRate": 1e400})", "s.json: malformed JSON"},
        {R"({"applicationId": "a", "initLatencySeconds": -1e400})", "s.json: malformed JSON"},
    };
    for (const auto& c : cases) {
        AdSettings s;
        // A marker set before the call: a Parse that wrote to s before finding the mistake would
        // lose it.
        s.applicationId = "untouched";
        std::string err;
        EXPECT_FALSE(AdSettings::Parse(c.text, "s.json", s, err)) << c.text;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(s.applicationId, "untouched");  // nothing half-read is kept
    }
    // A file that cannot be read has its own message, different from malformed JSON, and here the
    // whole text is compared.
    AdSettings s;
    std::string err;
    EXPECT_FALSE(AdSettings::LoadFile("/nonexistent/ads.json", s, err));
    EXPECT_EQ(err, "/nonexistent/ads.json: cannot read the ad settings");
}

TEST(AdSettings, MissingDefaultSettingsAreToldOnStderrAndTheGamePlaysWithoutAds) {
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot("/nonexistent/stunt-assets");
    // Emptied so that the count of one below covers this call alone.
    Log::ClearMemory();
    std::string err;
    ::testing::internal::CaptureStderr();
    // Only this call runs while stderr is captured, so the text can be compared whole.
    const bool configured = Ads::Configure("", 1, err);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The root is shared by the whole process; later tests would look for their assets in the
    // missing folder if it stayed.
    Assets::SetRoot(oldRoot);
    // Missing default settings are reported but are not a failure, so Configure still returns
    // true.
    EXPECT_TRUE(configured);
    EXPECT_EQ(printed, "stunttracks: ads: no settings at /nonexistent/stunt-assets/ads/local.json; no ads\n");
    EXPECT_EQ(Log::Count("ads: no settings at"), 1u);
}

}  // namespace
}  // namespace st
