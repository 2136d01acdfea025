#pragma once
#include <array>
#include <cstdint>

namespace st {

// The last few seconds of frame times, for the frame-time overlay and benchmarks. A fixed
// ring: recording never allocates.
class FrameStats {
public:
    static constexpr int kFrames = 240;

    void Record(float frameMs, float renderMs);
    int count() const { return count_; }
    float frameMs(int ago) const;  // 0 = the latest
    float renderMs(int ago) const;
    float AverageFrameMs() const;
    float WorstFrameMs() const;
    float MedianFrameMs() const;

    uint32_t drawCalls = 0;   // of the latest frame
    uint32_t triangles = 0;
    uint32_t particles = 0;

private:
    std::array<float, kFrames> frame_{};
    std::array<float, kFrames> render_{};
    int next_ = 0;
    int count_ = 0;
};

}  // namespace st
