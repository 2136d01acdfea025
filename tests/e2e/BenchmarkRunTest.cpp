// `--benchmark`: the bot drives a lap and the game prints its frame times. Headless here (the
// simulation alone); the report's numbers are machine-dependent, so the tests check its fields
// and that they hang together, never a time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/BenchmarkRun.h"
#include "support/RunBinary.h"

namespace st {
namespace {
namespace fs = std::filesystem;

struct Output {
    int code = -1;
    std::string out, err;
};

// Goes through the shell so that the XDG directories apply to the child alone and its two output
// streams land in separate files. The arguments are pasted in as shell text, so callers quote
// their own paths. The / that joins paths binds tighter than +, so each path is complete before it
// is joined to the command.
Output RunGameIn(const test::TempDir& dir, const std::string& args) {
    const std::string cmd = "XDG_STATE_HOME='" + dir / "state" + "' XDG_DATA_HOME='" + dir / "data" + "' '" +
                            STUNT_BINARY + "' " + args + " >'" + dir / "out.txt" + "' 2>'" + dir / "err.txt" + "'";
    const int status = std::system(cmd.c_str());
    Output o;
    // system() returns a wait status, not an exit code. Anything but a normal exit becomes 128,
    // which fails the checks for 0.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    auto read = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // The next call in the same directory overwrites both files, so their text is copied into the
    // result now.
    o.out = read(dir / "out.txt");
    o.err = read(dir / "err.txt");
    return o;
}

// Every test gets a new fixture and with it a new directory; the member is constructed before
// SetUp writes the layout into it.
class BenchmarkCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A short lap: a straight and a bend, so the bot clears it in a few seconds of game.
        std::ofstream(dir / "short.json") << R"({ "width": 14, "pieces": [ { "kind": "straight", "length": 60 },
            { "kind": "curve", "angle": 30, "radius": 80 }, { "kind": "straight", "length": 40 } ] })";
    }
    test::TempDir dir{"benchmark"};
};

TEST_F(BenchmarkCommand, AHeadlessLapPrintsEveryFieldAsTextAndAsJson) {
    const Output text = RunGameIn(dir, "--benchmark '" + dir / "short.json" + "' --headless");
    ASSERT_EQ(text.code, 0) << text.err << text.out;
    // The padding between a label and its value is part of what is matched, so a change to the
    // report's column widths fails here.
    for (const char* field : {"benchmark  ", "headless", "renderer   none", "resolution none", "quality    high", "lap        finished",
                              "frame time median ", " p95 ", " p99 ", "% of the time in frames over 16.7 ms",
                              "draw calls", "triangles"})
        EXPECT_NE(text.out.find(field), std::string::npos) << field << " missing:\n" << text.out;

    const Output json = RunGameIn(dir, "--benchmark '" + dir / "short.json" + "' --headless --json");
    ASSERT_EQ(json.code, 0) << json.err << json.out;
    // With exceptions off, bad text gives a discarded value and the assertion can print it. The
    // parser takes one document and nothing after it, so a stray line on stdout fails too.
    const auto j = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << json.out;
    EXPECT_EQ(j["mode"], "headless");
    EXPECT_EQ(j["renderer"], "none");
    EXPECT_EQ(j["finished"], true);
    // More than 60 frames is over a second on the game clock, which rules out a lap that ended as
    // soon as it began.
    EXPECT_GT(j["frames"].get<int>(), 60);
    // The same lap on the game's fixed step: its length on the game clock is the frame count's.
    EXPECT_NEAR(j["gameSeconds"].get<double>(), j["frames"].get<double>() / 60.0, 0.01);
    const auto& ms = j["frameMs"];
    // A higher percentile of the same frames can't be smaller than a lower one, so this order
    // holds on any machine, whatever its speed.
    EXPECT_LE(ms["median"].get<double>(), ms["p95"].get<double>());
    EXPECT_LE(ms["p95"].get<double>(), ms["p99"].get<double>());
    EXPECT_LE(ms["p99"].get<double>(), ms["worst"].get<double>());
    EXPECT_GE(j["slowFrameShare"].get<double>(), 0.0);
    EXPECT_LE(j["slowFrameShare"].get<double>(), 1.0);
    for (const char* key : {"drawCalls", "triangles"}) EXPECT_TRUE(j[key].contains("mean")) << key;
    // A benchmark plays a fresh profile and leaves none behind.
    EXPECT_FALSE(fs::exists(dir.path / "data/stunttracks/profile.sqlite"));
}

// Runs compare only at the same quality: high unless the command line asks for another.
TEST_F(BenchmarkCommand, RunsAtHighQualityUnlessAskedOtherwise) {
    // The empty first row is the default; the others put the option after --json.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "high"}, {"--quality low", "low"}, {"--quality auto", "auto"}, {"--quality high", "high"}};
    for (const auto& [args, quality] : cases) {
        SCOPED_TRACE(args);
        const Output o = RunGameIn(dir, "--benchmark '" + dir / "short.json" + "' --headless --json " + args);
        ASSERT_EQ(o.code, 0) << o.err << o.out;
        const auto j = nlohmann::json::parse(o.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << o.out;
        EXPECT_EQ(j["quality"], quality);
    }
}

// A refused benchmark writes to stderr alone. Stdout has to stay empty so that a script reading
// the report never gets half of one.
TEST_F(BenchmarkCommand, ALevelThatIsNotThereIsOneClearMessage) {
    struct Case {
        std::string args, message;
    };
    const std::vector<Case> cases{
        {"--benchmark 99 --headless", "stunttracks: --benchmark 99: there is no such level"},
        {"--benchmark '" + dir / "nothing.json" + "' --headless", "nothing.json"},
        {"--json --headless", "--json requires --benchmark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Output o = RunGameIn(dir, c.args);
        EXPECT_NE(o.code, 0);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// Calls Measure directly, without running the game, so exact numbers can be checked. The slow
// share is weighted by time, not by the count of frames: it is the time spent in slow frames over
// the time of all frames.
TEST(BenchmarkStatistics, PercentilesAndTheShareOfSlowFrames) {
    struct Case {
        const char* name;
        std::vector<float> ms;
        double median, p95, p99, slowShare;
    };
    // The percentiles are values from the list, not averages between two: the median of 1 to 100
    // is 50, not 50.5. Frames 1 to 16 add up to 136 of 5050 ms, so the slow share is 4914 / 5050,
    // about 0.97, where counting frames would give 0.84.
    std::vector<float> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(static_cast<float>(i));
    // The sum is 98 * 10 + 50 + 60 = 1090 ms, of which 110 are slow. In sorted order the 99th of
    // the 100 frames is the 50 ms one, so p99 is 50 and the 60 ms frame shows in no percentile
    // here.
    std::vector<float> steadyWithHitches(98, 10.f);
    steadyWithHitches.push_back(50.f);
    steadyWithHitches.push_back(60.f);
    const std::vector<Case> cases{
        {"one frame", {20.f}, 20, 20, 20, 1.0},
        {"1..100 ms", hundred, 50, 95, 99, (5050.0 - 136.0) / 5050.0},  // frames 1..16 are not slow
        {"steady with two hitches", steadyWithHitches, 10, 10, 50, 110.0 / 1090.0},
        {"just under 16.7 ms is not slow", {16.6f, 16.6f}, 16.6, 16.6, 16.6, 0.0},
        {"none", {}, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchmarkRun::Summary s;
        BenchmarkRun::Measure(c.ms, s);
        // The inputs are floats and the expected values doubles: 16.6f is not exactly 16.6, and
        // the tolerance takes up the difference.
        EXPECT_NEAR(s.medianMs, c.median, 1e-4);
        EXPECT_NEAR(s.p95Ms, c.p95, 1e-4);
        EXPECT_NEAR(s.p99Ms, c.p99, 1e-4);
        EXPECT_NEAR(s.slowShare, c.slowShare, 1e-6);
    }
}

}  // namespace
}  // namespace st
