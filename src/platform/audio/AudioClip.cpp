#include "platform/audio/AudioClip.h"

#include <fstream>
#include <system_error>

#include "platform/audio/WavParser.h"
#include "platform/core/Log.h"

namespace st {
namespace {

ClipPtr Fail(const std::string& where, const std::string& problem, std::string* error) {
    Log::Error("audio: cannot load '" + where + "': " + problem);
    if (error) *error = problem;
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(interleaved)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(samples_.size() / static_cast<size_t>(channels)) {
    samples_.resize(frames_ * channels_);
    samples_.reserve(samples_.size() + channels_);
    for (int c = 0; c < channels_; ++c) samples_.push_back(frames_ ? samples_[c] : 0.0f);  // guard
}

ClipPtr AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                               int sampleRate) {
    std::string problem;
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
    for (size_t i = 0; i < f.size(); ++i) f[i] = interleaved[i] * (1.0f / 32768.0f);
    return FromSamples(std::move(name), std::move(f), channels, sampleRate);
}

ClipPtr AudioClip::FromWavBytes(std::span<const uint8_t> bytes, const std::string& where,
                                std::string name, std::string* error) {
    WavParser::Result r = WavParser::Parse(bytes);
    if (!r.ok()) return Fail(where, r.error, error);
    if (error) error->clear();
    return std::make_shared<const AudioClip>(std::move(name), std::move(r.samples), r.channels,
                                             r.sampleRate);
}

ClipPtr AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    const std::string where = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Fail(where, "is a directory", error);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(where, std::filesystem::exists(path, ec) ? "cannot be opened" : "no such file", error);
    std::vector<uint8_t> bytes;
    try {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size < 0) return Fail(where, "cannot be read", error);
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        if (in.gcount() != size) return Fail(where, "read error", error);
    } catch (const std::exception& e) {  // bad_alloc on an absurd size, or a stream failure
        return Fail(where, std::string("cannot be read: ") + e.what(), error);
    }
    return FromWavBytes(bytes, where, path.stem().string(), error);
}

}  // namespace st
