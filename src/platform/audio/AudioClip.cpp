/*
 * Builds immutable clips from samples, 16-bit PCM or WAV data. Load reads a file and passes its
 * bytes to FromWavBytes, while FromPcm16 converts to float and passes on to FromSamples. Both
 * routes end in the constructor, which adds the guard frame. Failures are logged and come back as
 * a null pointer.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <span>
#include <system_error>

#include "platform/audio/WavParser.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"

namespace st {
namespace {

// The log line names the source, while `error` gets the problem alone. Returning null lets callers
// fail in one statement.
ClipPtr Fail(const std::string& where, const std::string& problem, std::string* error) {
    Log::Error("audio: cannot load '" + where + "': " + problem);
    if (error) *error = problem;
    return nullptr;
}

}  // namespace

// Needs a channel count above 0, as it divides by it. frames_ is declared after samples_, so the
// moved-in samples are already in place when it is computed.
AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(interleaved)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(samples_.size() / static_cast<size_t>(channels)) {
    samples_.resize(frames_ * channels_);
    samples_.reserve(samples_.size() + channels_);
    // Stereo L0 R0 L1 R1 is stored as L0 R0 L1 R1 L0 R0 while frames_ stays 2. An empty clip gets
    // silence as its guard.
    for (int c = 0; c < channels_; ++c) samples_.push_back(frames_ ? samples_[c] : 0.0f);  // guard
}

ClipPtr AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                               int sampleRate) {
    std::string problem;
    // The channel count comes first, so the remainder below never divides by 0.
    if (channels != 1 && channels != 2)
        problem = "channel count " + std::to_string(channels) + " (1 or 2)";
    else if (sampleRate <= 0)
        problem = "sample rate " + std::to_string(sampleRate);
    else if (interleaved.size() % channels != 0)
        problem = std::to_string(interleaved.size()) + " samples is not a whole number of frames";
    if (!problem.empty()) {
        Log::Error("audio: cannot make clip '" + name + "': " + problem);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(interleaved), channels,
                                             sampleRate);
}

ClipPtr AudioClip::FromPcm16(std::string name, std::span<const int16_t> interleaved, int channels,
                             int sampleRate) {
    std::vector<float> f(interleaved.size());
    // -32768 becomes -1, 16384 becomes 0.5, and 32767 stays just under 1.
    for (size_t i = 0; i < f.size(); ++i) f[i] = interleaved[i] * (1.0f / 32768.0f);
    return FromSamples(std::move(name), std::move(f), channels, sampleRate);
}

ClipPtr AudioClip::FromWavBytes(std::span<const uint8_t> bytes, const std::string& where,
                                std::string name, std::string* error) {
    WavParser::Result r = WavParser::Parse(bytes);
    if (!r.ok()) return Fail(where, r.error, error);
    // Clears what an earlier failure may have left in a string the caller uses again.
    if (error) error->clear();
    return std::make_shared<const AudioClip>(std::move(name), std::move(r.samples), r.channels,
                                             r.sampleRate);
}

ClipPtr AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    const std::string where = path.string();
    std::error_code ec;
    // Asked before exists(), which is true for a folder as well.
    if (std::filesystem::is_directory(path, ec)) return Fail(where, "is a directory", error);
    if (!std::filesystem::exists(path, ec)) return Fail(where, "no such file", error);
    std::string bytes, why;
    try {
        // Refuses a FIFO or a device instead of waiting on it.
        if (!Assets::ReadText(where, bytes, why)) return Fail(where, "cannot be read: " + why, error);
    } catch (const std::exception& e) {  // bad_alloc on an absurd size
        return Fail(where, std::string("cannot be read: ") + e.what(), error);
    }
    // Only borrows `bytes`, which stays alive until the call below returns.
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return FromWavBytes(view, where, path.stem().string(), error);
}

}  // namespace st
