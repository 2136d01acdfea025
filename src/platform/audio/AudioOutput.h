#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace st {

class AudioMixer;

// Where mixed sound goes. Pull outputs (a file, nothing) are driven by the engine: each frame
// it calls Advance with the frame's unscaled time and the output mixes exactly that much sound.
// A device output is driven by its own audio thread instead and ignores Advance.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Mixes the frames due for `microseconds` of time and writes them. Exact over long runs:
    // the fractions of a frame are carried, so 60 calls of 1/60 s give exactly one second.
    void Advance(AudioMixer& mixer, int64_t microseconds);
    // Mixes and writes `frames` frames, in chunks through a fixed buffer (no allocation).
    virtual void Pull(AudioMixer& mixer, size_t frames);
    // Finishes the output (a file gets its final header); later writes are dropped.
    virtual void Close() {}

    uint64_t FramesWritten() const { return framesWritten_; }

protected:
    // Receives interleaved float stereo, frames * 2 values.
    virtual void Write(const float* stereo, size_t frames) = 0;

private:
    static constexpr size_t kChunkFrames = 1024;
    std::array<float, kChunkFrames * 2> chunk_{};
    int64_t carry_ = 0;  // sample-rate × microseconds not yet turned into a whole frame
    uint64_t framesWritten_ = 0;
};

}  // namespace st
