#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace st {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

// A piece of sound in memory: interleaved float samples (-1..1), mono or stereo, at its own
// sample rate. Clips are immutable and shared: the mixer's voices hold a ClipPtr, so a clip
// stays alive while anything still plays it.
class AudioClip {
public:
    // From interleaved samples in -1..1. Returns null (with one logged error) for a channel
    // count other than 1 or 2, a rate that is not positive, or a sample count that is not a
    // whole number of frames.
    static ClipPtr FromSamples(std::string name, std::vector<float> interleaved, int channels,
                               int sampleRate);
    static ClipPtr FromPcm16(std::string name, std::span<const int16_t> interleaved, int channels,
                             int sampleRate);

    // Reads a 16-bit PCM WAV file (mono or stereo, any rate). On any problem it logs one error
    // naming the file and the problem and returns null; `error`, when given, receives the same
    // text. Never throws. The clip is named after the file's stem ("coin" for ".../coin.wav").
    static ClipPtr Load(const std::filesystem::path& path, std::string* error = nullptr);

    // The same for WAV bytes already in memory; `where` names them in the message.
    static ClipPtr FromWavBytes(std::span<const uint8_t> bytes, const std::string& where,
                                std::string name, std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    size_t FrameCount() const { return frames_; }
    double Length() const { return static_cast<double>(frames_) / sampleRate_; }  // seconds

    // Interleaved samples: FrameCount() * Channels() of them, then a guard frame repeating the
    // first one, so interpolation may always read one frame ahead and loops wrap smoothly.
    const float* Data() const { return samples_.data(); }
    float Sample(size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

    // Use the factories; the constructor trusts its arguments.
    AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate);

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    size_t frames_;
};

}  // namespace st
