/*
 * Stores frame and render times in a ring and summarises the frame times still held; next_ is the
 * slot to overwrite, count_ how many slots are filled.
 */
#include "platform/render/FrameStats.h"

#include <algorithm>

namespace st {

void FrameStats::Record(float frameMs, float renderMs) {
    frame_[static_cast<size_t>(next_)] = frameMs;
    render_[static_cast<size_t>(next_)] = renderMs;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

float FrameStats::frameMs(int ago) const {
    if (ago < 0 || ago >= count_) return 0;
    // Adding kFrames keeps the index from going negative: with next_ 0 and ago 0 it is 239, the
    // last slot.
    return frame_[static_cast<size_t>((next_ - 1 - ago + kFrames) % kFrames)];
}

float FrameStats::renderMs(int ago) const {
    if (ago < 0 || ago >= count_) return 0;
    return render_[static_cast<size_t>((next_ - 1 - ago + kFrames) % kFrames)];
}

float FrameStats::AverageFrameMs() const {
    if (count_ == 0) return 0;
    float s = 0;
    for (int i = 0; i < count_; ++i) s += frameMs(i);
    return s / static_cast<float>(count_);
}

float FrameStats::WorstFrameMs() const {
    float w = 0;
    for (int i = 0; i < count_; ++i) w = std::max(w, frameMs(i));
    return w;
}

float FrameStats::MedianFrameMs() const {
    if (count_ == 0) return 0;
    std::array<float, kFrames> copy{};
    for (int i = 0; i < count_; ++i) copy[static_cast<size_t>(i)] = frameMs(i);
    auto mid = copy.begin() + count_ / 2;
    // nth_element reorders its range, so it works on a copy. An even count yields the upper middle
    // value: index 2 of 4.
    std::nth_element(copy.begin(), mid, copy.begin() + count_);
    return *mid;
}

}  // namespace st
