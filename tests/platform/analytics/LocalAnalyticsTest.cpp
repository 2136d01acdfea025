/*
 * Runs the local analytics against scratch folders and reads back the file it leaves, one JSON
 * object a line. Events pass from LogEvent to the file at a Flush or when the object is destroyed,
 * and only once collection is switched on. Dependency checks are answered at the next Pump, away
 * from the calling thread. A file that cannot be written costs one log line and nothing else.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "support/RunBinary.h"

namespace st {
namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(LocalAnalytics, TheCheckCompletesOnAnotherThreadWhenTheNextFrameBegins) {
    test::TempDir dir("analytics");
    LocalAnalytics a(dir / "events.jsonl");
    // Atomic because the callbacks raise it on another thread while this one reads it.
    std::atomic<int> done{0};
    std::thread::id on;
    a.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        EXPECT_EQ(s, DependencyStatus::Available);
        on = std::this_thread::get_id();
        ++done;
    });
    a.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++done; });
    EXPECT_EQ(done, 0);
    // Both callbacks have finished by the time Pump returns, which is what lets the test read the
    // plain thread id below without a lock.
    a.Pump();
    EXPECT_EQ(done, 2);
    EXPECT_NE(on, std::this_thread::get_id());
}

TEST(LocalAnalytics, EventsAreAppendedAsTimedJsonLinesOnceCollectionIsOn) {
    test::TempDir dir("analytics");
    // Neither "deeper" nor "folder" exists yet, so the writer has to create the whole chain of
    // parents.
    const std::string file = dir / "deeper/folder/events.jsonl";
    {
        LocalAnalytics a(file);
        a.LogEvent("before_collection");
        a.SetAnalyticsCollectionEnabled(true);
        a.LogEvent("user_at_main_menu");
        a.LogEvent("user_1mode_click_level_3");
        // A raw newline would split this event over two lines and break the parse of both, so the
        // name has to be escaped on the way out and come back unchanged.
        a.LogEvent("quote\"and\\back\nslash");
        a.Flush();
        // Four events were logged but three lines are expected: the one sent before collection was
        // enabled is dropped, not held back for later.
        ASSERT_EQ(ReadLines(file).size(), 3u);
    }
    {
        LocalAnalytics b(file);  // a second run appends
        b.SetAnalyticsCollectionEnabled(true);
        b.LogEvent("user_at_main_menu");
    }  // flushed when it goes
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "user_at_main_menu");
    EXPECT_EQ(lines[1]["name"], "user_1mode_click_level_3");
    EXPECT_EQ(lines[2]["name"], "quote\"and\\back\nslash");
    EXPECT_EQ(lines[3]["name"], "user_at_main_menu");
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l["time"].get<std::string>(), iso)) << l;
}

TEST(LocalAnalytics, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    test::TempDir dir("analytics");
    std::ofstream(dir / "plainfile") << "x";
    // Two different failures: the first path treats a plain file as a folder, so it can't be
    // opened, while /dev/full opens normally and then refuses each write for lack of space.
    for (const std::string& file : {dir / "plainfile/events.jsonl", std::string("/dev/full")}) {
        SCOPED_TRACE(file);
        Log::ClearMemory();
        LocalAnalytics a(file);
        a.SetAnalyticsCollectionEnabled(true);
        // Flushing after each event gives the writer five chances to complain, against the single
        // report expected below.
        for (int i = 0; i < 5; ++i) {
            a.LogEvent("user_at_main_menu");
            a.Flush();
        }
        EXPECT_EQ(Log::Count("analytics: cannot write \"" + file + "\""), 1u);
    }
}

TEST(LocalAnalytics, TheDefaultFileLivesInTheUsersStateFolder) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    // Copied into a string because the setenv calls below may invalidate the pointer getenv
    // returned.
    const std::string keepState = oldState ? oldState : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(Analytics::DefaultFile(), "/var/state/stunttracks/analytics.jsonl");
    setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    EXPECT_EQ(Analytics::DefaultFile(), "/home/player/.local/state/stunttracks/analytics.jsonl");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Analytics::DefaultFile(), "/home/player/.local/state/stunttracks/analytics.jsonl");
    if (oldState) setenv("XDG_STATE_HOME", keepState.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace st
