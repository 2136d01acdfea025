/*
 * Turns the bytes of a WAV file into interleaved float samples. Parse checks the 12-byte RIFF/WAVE
 * header, then walks the chunk list until it has seen both the format and the data, and validates
 * the format before converting any sample. Small helpers read little-endian numbers and make tags
 * printable for error texts. Each failure goes through one lambda, which returns a Result with its
 * error set and no samples.
 */
#include "platform/audio/WavParser.h"

#include <algorithm>
#include <optional>

namespace st {
namespace {

// Assembles the value byte by byte, so neither host byte order nor alignment matters: bytes 44 AC
// (hex) give 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift, because shifting a promoted int left by 24
// could reach its sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}
std::string TagText(const uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
    return s;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

std::string FormatName(uint16_t tag) {
    switch (tag) {
        case kFormatFloat: return "IEEE float";
        case 2: return "ADPCM";
        case 6: return "A-law";
        case 7: return "mu-law";
        case 0x55: return "MP3";
        default: return "format tag " + std::to_string(tag);
    }
}

struct Fmt {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

}  // namespace

WavParser::Result WavParser::Parse(std::span<const uint8_t> bytes) {
    Result r;
    auto fail = [&r](std::string msg) {
        r.error = std::move(msg);
        r.samples.clear();
        return r;
    };
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size < 12) return fail(size == 0 ? "file is empty" : "too short for a WAV header");
    if (!Tag(b, "RIFF")) return fail("not a RIFF/WAVE file (starts with '" + TagText(b) + "')");
    if (!Tag(b + 8, "WAVE")) return fail("RIFF file is not WAVE (form '" + TagText(b + 8) + "')");

    std::optional<Fmt> fmt;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A chunk needs its full 8-byte header inside the file, so fewer than 8 trailing bytes are
    // ignored; the same test keeps `available` from wrapping below zero.
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        const size_t chunkSize = ReadU32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (Tag(chunk, "fmt ")) {
            if (chunkSize < 16 || available < 16)
                return fail("fmt chunk is " + std::to_string(std::min(chunkSize, available)) +
                            " bytes, needs 16");
            Fmt f;
            f.format = ReadU16(b + body);
            f.channels = ReadU16(b + body + 2);
            f.sampleRate = ReadU32(b + body + 4);
            f.blockAlign = ReadU16(b + body + 12);
            f.bits = ReadU16(b + body + 14);
            if (f.format == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (chunkSize < 40 || available < 40) return fail("extensible fmt chunk is truncated");
                f.format = ReadU16(b + body + 24);
            }
            fmt = f;
        } else if (Tag(chunk, "data")) {
            data = b + body;
            if (chunkSize > available)
                return fail("truncated: data chunk declares " + std::to_string(chunkSize) +
                            " bytes but only " + std::to_string(available) + " follow");
            dataSize = chunkSize;
        } else if (chunkSize > available) {
            return fail("truncated: chunk '" + TagText(chunk) + "' declares " +
                        std::to_string(chunkSize) + " bytes but only " + std::to_string(available) +
                        " follow");
        }
        // Stops as soon as both are known, so later chunks are not examined at all.
        if (fmt && data) break;
        // The pad byte is not counted in the chunk size: a body at 20 with size 5 puts the next
        // chunk at 26.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }

    if (!fmt) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (fmt->format != kFormatPcm)
        return fail("unsupported encoding " + FormatName(fmt->format) + " (only 16-bit PCM is read)");
    if (fmt->bits != 16)
        return fail("unsupported " + std::to_string(fmt->bits) + "-bit PCM (only 16-bit is read)");
    if (fmt->channels != 1 && fmt->channels != 2)
        return fail("unsupported channel count " + std::to_string(fmt->channels) + " (1 or 2)");
    if (fmt->sampleRate == 0 || fmt->sampleRate > 384000)
        return fail("implausible sample rate " + std::to_string(fmt->sampleRate));
    // Also guarantees a nonzero divisor below and exactly two bytes per sample, which keeps the
    // conversion loop inside the data chunk.
    if (fmt->blockAlign != fmt->channels * 2)
        return fail("block align " + std::to_string(fmt->blockAlign) + " does not match " +
                    std::to_string(fmt->channels) + " channels of 16 bits");

    r.channels = fmt->channels;
    r.sampleRate = static_cast<int>(fmt->sampleRate);
    // With stereo blocks of 4 bytes, 10 data bytes give 2 frames and 4 samples.
    const size_t frames = dataSize / fmt->blockAlign;  // a partial last frame is dropped
    const size_t count = frames * fmt->channels;
    r.samples.resize(count);
    // The int16_t cast restores the sign; -32768 maps to -1.0 and 32767 to just under 1.0.
    for (size_t i = 0; i < count; ++i)
        r.samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i)) * (1.0f / 32768.0f);
    return r;
}

}  // namespace st
