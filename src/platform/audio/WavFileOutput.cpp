/*
 * Records the mixed sound as a 16-bit stereo PCM WAV file. The constructor writes a header with a
 * data size of 0, Write converts and appends samples, and Close rewrites the header with the real
 * size. The first problem sets failed_, after which Write drops its input while Close still
 * finishes the file.
 */
#include "platform/audio/WavFileOutput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace st {
namespace {

constexpr uint32_t kHeaderBytes = 44;
// The RIFF size field holds the data size plus 36, so the data may reach 4294967259 bytes.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);  // RIFF sizes are 32-bit

// WAV fields are little-endian; shifting gives the same bytes on any host, so 0x1234 is stored as
// 0x34, 0x12.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The same scale the reader uses (x / 32768), so a recording reads back to within half a step.
int16_t ToPcm(float s) {
    if (std::isnan(s)) return 0;
    // Full scale is uneven: 1.0 scales to 32768 and is clamped to 32767, while -1.0 fits exactly
    // as -32768.
    return static_cast<int16_t>(std::clamp(std::lrint(s * 32768.0f), -32768L, 32767L));
}

}  // namespace

WavFileOutput::WavFileOutput(std::filesystem::path path, int sampleRate)
    : path_(std::move(path)), sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    file_ = std::fopen(path_.string().c_str(), "wb");
    if (!file_) {
        Fail(std::strerror(errno));
        return;
    }
    if (!WriteHeader(0)) Fail("cannot write the header");
}

WavFileOutput::~WavFileOutput() { Close(); }

void WavFileOutput::Fail(const std::string& problem) {
    if (failed_) return;
    failed_ = true;
    Log::Error("audio: cannot write WAV file '" + path_.string() + "': " + problem +
               "; recording stops, the game goes on");
}

bool WavFileOutput::WriteHeader(uint32_t dataBytes) {
    uint8_t h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, dataBytes + kHeaderBytes - 8);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 2);  // stereo
    Put32(h + 24, static_cast<uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<uint32_t>(sampleRate_) * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    // Seeking to the start lets Close reuse this; after the first call the file position is at
    // byte 44, where samples begin.
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, kHeaderBytes, file_) == kHeaderBytes;
}

void WavFileOutput::Write(const float* stereo, size_t frames) {
    if (!file_ || failed_) return;
    while (frames > 0) {
        size_t n = std::min(frames, buffer_.size() / 4);
        if (dataBytes_ + n * 4 > kMaxDataBytes) {
            // Near the limit the block is cut to the whole 4-byte frames that still fit.
            n = static_cast<size_t>((kMaxDataBytes - dataBytes_) / 4);
            if (n == 0) {
                Fail("the file has reached the WAV size limit of 4 GiB");
                return;
            }
        }
        for (size_t i = 0; i < n * 2; ++i) Put16(buffer_.data() + 2 * i, static_cast<uint16_t>(ToPcm(stereo[i])));
        if (std::fwrite(buffer_.data(), 1, n * 4, file_) != n * 4) {
            Fail(std::strerror(errno));
            return;
        }
        // Counted after a complete write, so the final header does not claim a block that failed.
        dataBytes_ += n * 4;
        stereo += n * 2;
        frames -= n;
    }
}

void WavFileOutput::Close() {
    // A null file_ makes a repeated call harmless, as when the destructor follows an explicit
    // Close.
    if (!file_) return;
    // A failed write still leaves a readable file of what made it to disk.
    if (!WriteHeader(static_cast<uint32_t>(dataBytes_))) Fail("cannot fix up the header");
    if (std::fclose(file_) != 0) Fail(std::strerror(errno));
    file_ = nullptr;
}

}  // namespace st
