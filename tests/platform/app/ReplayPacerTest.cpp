// A windowed replay waits for each frame until the recorded run reached it: the recorded
// lengths on one schedule from the first frame, the target rate where the recording has none,
// and a schedule that slips, rather than rushes, once the replay falls far behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/ReplayPacer.h"

namespace st {
namespace {
using Clock = ReplayPacer::Clock;
using us = std::chrono::microseconds;

struct PaceCase {
    std::string name;
    std::vector<int64_t> recorded;  // frame lengths as the replay file has them
    std::vector<int64_t> slow;      // each frame's work beyond the usual 5 ms
    std::vector<int64_t> due;       // expected: the next frame's start, from frame 0's
};

class ReplayPacerTable : public ::testing::TestWithParam<PaceCase> {};

TEST_P(ReplayPacerTable, NextFrameIsDueWhenTheRecordedRunReachedIt) {
    const PaceCase& c = GetParam();
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    ReplayPacer pacer(c.recorded);
    pacer.Start(t0);
    Clock::time_point frameStart = t0;
    for (size_t f = 0; f < c.due.size(); ++f) {
        const Clock::time_point now = frameStart + us(5000 + (f < c.slow.size() ? c.slow[f] : 0));
        const Clock::time_point due = pacer.NextDue(static_cast<int64_t>(f), 16667, now);
        EXPECT_EQ(std::chrono::duration_cast<us>(due - t0).count(), c.due[f]) << "after frame " << f;
        frameStart = std::max(due, now);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayPacerTable,
    ::testing::Values(
        // A windowed recording: frame 0's length is its step, the rest are waited for, a hitch
        // included; past the recording's end the target rate goes on.
        PaceCase{"RecordedLengths", {16667, 33333, 20000, 90000}, {}, {33333, 53333, 143333, 160000}},
        // A headless recording keeps no lengths: every frame at the target rate.
        PaceCase{"HeadlessRecording", {}, {}, {16667, 33334, 50001}},
        // Frames that take longer than recorded are caught up on the same schedule ...
        PaceCase{"ShortLagCatchesUp", {16667, 16667, 16667, 16667}, {0, 40000, 0, 0}, {16667, 33334, 50001, 66668}},
        // ... but a long stall (the window dragged) moves the schedule: no burst of frames after it.
        PaceCase{"LongStallSlips", {16667, 16667, 16667, 16667}, {0, 495000}, {16667, 516667, 533334, 550001}}),
    [](const ::testing::TestParamInfo<PaceCase>& i) { return i.param.name; });

}  // namespace
}  // namespace st
