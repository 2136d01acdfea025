#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace st {

// Records the mix as a 16-bit PCM stereo WAV file at the given rate (the mixer's). The header
// is written with zero sizes when the file opens and fixed up on Close (or destruction).
// Samples outside -1..1 are clamped. If the file cannot be opened or written, one error is
// logged and the rest of the sound is dropped: recording never stops the game.
class WavFileOutput final : public AudioOutput {
public:
    WavFileOutput(std::filesystem::path path, int sampleRate);
    ~WavFileOutput() override;
    WavFileOutput(const WavFileOutput&) = delete;
    WavFileOutput& operator=(const WavFileOutput&) = delete;

    void Close() override;

    const std::filesystem::path& Path() const { return path_; }
    int SampleRate() const { return sampleRate_; }
    bool Failed() const { return failed_; }
    uint64_t FramesInFile() const { return dataBytes_ / 4; }

protected:
    void Write(const float* stereo, size_t frames) override;

private:
    void Fail(const std::string& problem);
    bool WriteHeader(uint32_t dataBytes);

    std::filesystem::path path_;
    int sampleRate_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    uint64_t dataBytes_ = 0;
    std::array<uint8_t, 4096> buffer_{};  // 1024 frames of little-endian 16-bit stereo
};

}  // namespace st
