#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/audio/AudioClip.h"

namespace st::test {

// Mean square of the mono mix of a stretch (in seconds) of a stereo recording.
inline double Energy(const AudioClip& rec, double from, double to) {
    const size_t a = static_cast<size_t>(from * rec.SampleRate());
    const size_t b = std::min(rec.FrameCount(), static_cast<size_t>(to * rec.SampleRate()));
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
        const double m = 0.5 * (rec.Sample(i, 0) + rec.Sample(i, 1));
        sum += m * m;
    }
    return b > a ? sum / static_cast<double>(b - a) : 0;
}

}  // namespace st::test
