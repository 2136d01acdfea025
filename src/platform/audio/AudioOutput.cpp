/*
 * Turns elapsed time into whole frames, then mixes and writes them in bounded chunks.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace st {

void AudioOutput::Advance(AudioMixer& mixer, int64_t microseconds) {
    if (microseconds <= 0) return;
    // At 48000 Hz, 16667 microseconds make 800.016 frames: 800 are pulled and 16000 stays in
    // carry_.
    carry_ += static_cast<int64_t>(mixer.SampleRate()) * microseconds;
    const int64_t frames = carry_ / 1000000;
    carry_ -= frames * 1000000;
    if (frames > 0) Pull(mixer, static_cast<size_t>(frames));
}

void AudioOutput::Pull(AudioMixer& mixer, size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kChunkFrames);
        mixer.Mix(chunk_.data(), n);
        Write(chunk_.data(), n);
        framesWritten_ += n;
        frames -= n;
    }
}

}  // namespace st
