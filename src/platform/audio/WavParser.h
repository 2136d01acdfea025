#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace st {

// Decodes RIFF/WAVE bytes holding 16-bit PCM (plain or WAVE_FORMAT_EXTENSIBLE), mono or
// stereo. Chunks it does not need (LIST, fact, cue, ...) are skipped; the fmt and data chunks
// may come in either order. Everything is bounds-checked: broken input yields an error text.
class WavParser {
public:
    struct Result {
        int channels = 0;
        int sampleRate = 0;
        std::vector<float> samples;  // interleaved, -1..1
        std::string error;           // empty on success
        bool ok() const { return error.empty(); }
    };

    static Result Parse(std::span<const uint8_t> bytes);
};

}  // namespace st
