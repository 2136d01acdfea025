// The ghost file beside the profile: what it keeps, and the files it refuses (read as no ghosts,
// one message naming the file and the place in it; a new best moves a refused file aside).
#include <gtest/gtest.h>

#include <fstream>

#include "level/GhostFile.h"
#include "support/CaseName.h"
#include "support/RunBinary.h"

namespace st {
namespace {

// Builds a run whose values can be worked out by hand: sample i lies at i * 0.1 s, with z = 3 * i
// and a turn of 0.1 * i radians about the y axis. The given time is stored as it is and need not
// match the number of samples.
GhostRun MakeRun(float time, int n) {
    GhostRun r;
    r.time = time;
    r.interval = 0.1f;
    for (int i = 0; i < n; ++i) r.samples.push_back({Vec3(0, 0.5f, 3.0f * i), glm::angleAxis(0.1f * i, Vec3(0, 1, 0))});
    return r;
}

TEST(GhostFile, KeepsEachLevelsRunBesideTheProfileAndPlaysItBack) {
    test::TempDir dir("ghosts");
    EXPECT_EQ(GhostFile::For(dir / "profile.sqlite").string(), dir / "profile.sqlite-ghosts.json");
    EXPECT_TRUE(GhostFile::For("").empty()) << "a profile in memory has no ghost file";
    const std::string file = dir / "profile.sqlite-ghosts.json";
    std::string problem;
    EXPECT_TRUE(GhostFile::Read(file, problem).empty()) << "no file yet: no ghosts";
    EXPECT_EQ(problem, "");
    // The false says there is no refused file to move aside; the test of refused files passes
    // true.
    ASSERT_TRUE(GhostFile::Write(file, {{"CurrentLevel/1", MakeRun(41.5f, 5)}, {"DifficultCurrentLevel/3", MakeRun(9, 2)}}, false, problem))
        << problem;
    const GhostFile::Runs back = GhostFile::Read(file, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(back.count("CurrentLevel/1"), 1u);
    const GhostRun& r = back.at("CurrentLevel/1");
    EXPECT_FLOAT_EQ(r.time, 41.5f);
    ASSERT_EQ(r.samples.size(), 5u);
    // Index 4 is the last of five samples, so z is 3 * 4 = 12.
    EXPECT_NEAR(r.samples[4].position.z, 12, 1e-4);
    // Between samples the ghost is where the car was in between; after the end it waits at the last.
    EXPECT_NEAR(r.At(0.25f).position.z, 7.5f, 1e-3);
    // The last sample lies at 0.4 s, so 99 s gives its z of 12. The 0.25 s above falls halfway
    // between samples 2 and 3, z = 6 and z = 9, hence 7.5.
    EXPECT_NEAR(r.At(99).position.z, 12, 1e-4);
    EXPECT_NEAR(glm::angle(r.At(0.3f).rotation), 0.3f, 1e-3);
}

struct BadFile {
    const char* name;
    const char* text;
    const char* where;  // the words the message names
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class GhostFileRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(GhostFileRefuses, ReadsAsNoGhostsNamingFileAndPlace) {
    test::TempDir dir("ghosts");
    const std::string file = dir / "p-ghosts.json";
    std::ofstream(file) << GetParam().text;
    std::string problem;
    EXPECT_TRUE(GhostFile::Read(file, problem).empty());
    EXPECT_NE(problem.find(file), std::string::npos) << problem;
    EXPECT_NE(problem.find(GetParam().where), std::string::npos) << problem;
    // A new best replaces it, and what was there is kept aside.
    ASSERT_TRUE(GhostFile::Write(file, {{"CurrentLevel/1", MakeRun(30, 3)}}, true, problem)) << problem;
    // Only the new run is in the file now; nothing of the refused content is merged into it.
    EXPECT_EQ(GhostFile::Read(file, problem).size(), 1u);
    std::ifstream aside(file + ".broken");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, GetParam().text);
}

// Each row pairs a text with words its message must contain. A sample is seven numbers, three for
// position and four for rotation. In "short sample" the first is complete and the second has three
// numbers, so the message must point at samples[1].
const BadFile kBadFiles[] = {
    {"not JSON", "{\"version\": 1, \"levels\": {", "not a JSON object"},
    {"empty", "", "not a JSON object"},
    {"another version", R"({"version": 7, "levels": {}})", "version 1"},
    {"no levels", R"({"version": 1})", "\"levels\""},
    {"time not a number", R"({"version": 1, "levels": {"CurrentLevel/1": {"time": "fast", "interval": 0.1, "samples": [[0,0,0,0,0,0,1]]}}})",
     "/levels/CurrentLevel/1: time"},
    {"time huge", R"({"version": 1, "levels": {"CurrentLevel/1": {"time": 1e30, "interval": 0.1, "samples": [[0,0,0,0,0,0,1]]}}})",
     "/levels/CurrentLevel/1: time"},
    {"no samples", R"({"version": 1, "levels": {"CurrentLevel/1": {"time": 4, "interval": 0.1, "samples": []}}})",
     "samples holds 0"},
    {"short sample", R"({"version": 1, "levels": {"CurrentLevel/2": {"time": 4, "interval": 0.1, "samples": [[0,0,0,0,0,0,1],[1,2,3]]}}})",
     "samples[1]"},
    {"position far off", R"({"version": 1, "levels": {"CurrentLevel/2": {"time": 4, "interval": 0.1, "samples": [[0,1e9,0,0,0,0,1]]}}})",
     "samples[0]"},
    {"no rotation", R"({"version": 1, "levels": {"CurrentLevel/2": {"time": 4, "interval": 0.1, "samples": [[0,0,0,0,0,0,0]]}}})",
     "no rotation"},
};
// GoogleTest does not allow spaces in test names, so the row's name goes through CaseName first.
INSTANTIATE_TEST_SUITE_P(Files, GhostFileRefuses, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& i) { return test::CaseName(i.param.name); });

}  // namespace
}  // namespace st
