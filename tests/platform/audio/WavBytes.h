/*
 * Appends chunks to a byte vector through calls that return the object, so a whole file reads as
 * one chain from Riff to FixRiffSize. Chunk writes consistent sizes, while Tag, U32 and Raw can be
 * used directly to declare a size the body doesn't have. The free functions move such bytes to and
 * from disk, and ScratchDir owns the folder they go in.
 */
#pragma once
// Builds WAV files byte by byte, so tests can make the odd and broken ones real tools write.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace st::test {

struct WavBytes {
    std::vector<uint8_t> bytes;

    // p must not point into bytes itself, because the insert may reallocate the vector.
    WavBytes& Raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    // Copies exactly four characters, so shorter tags need trailing spaces, as in "fmt ".
    WavBytes& Tag(const char* t) { return Raw(t, 4); }
    WavBytes& U16(uint16_t v) { return Raw(&v, 2); }  // the test machines are little-endian
    WavBytes& U32(uint32_t v) { return Raw(&v, 4); }
    // The declared size leaves out the pad byte: a 5-byte body is declared as 5 but takes up 6.
    WavBytes& Chunk(const char* tag, const std::vector<uint8_t>& body, bool pad = true) {
        Tag(tag).U32(static_cast<uint32_t>(body.size())).Raw(body.data(), body.size());
        if (pad && body.size() % 2) bytes.push_back(0);
        return *this;
    }
    // The RIFF header; FixRiffSize() sets its size once all chunks are in.
    static WavBytes Riff(const char* form = "WAVE") {
        WavBytes w;
        w.Tag("RIFF").U32(0).Tag(form);
        return w;
    }
    // The RIFF size excludes its own tag and size field, hence the 8. Call it after the last
    // chunk, as later ones aren't counted, and only once the header exists.
    WavBytes& FixRiffSize() {
        uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
        std::memcpy(bytes.data() + 4, &size, 4);
        return *this;
    }

    static std::vector<uint8_t> Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
        WavBytes f;
        // Bytes per frame: 2 channels of 16 bits give 4. Times the rate, this is the byte rate
        // written below.
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        f.U16(format).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
        return f.bytes;
    }
    // WAVE_FORMAT_EXTENSIBLE wrapping `subFormat` (1 = PCM, 3 = float).
    static std::vector<uint8_t> FmtExtensible(uint16_t subFormat, uint16_t channels, uint32_t rate) {
        WavBytes f;
        f.bytes = Fmt(0xFFFE, channels, rate, 16);
        // The 22 is the number of extension bytes that follow it: 2 + 4 + 2 + 14. With the 16
        // basic bytes and the size field, the fmt body comes to 40.
        f.U16(22).U16(16).U32(channels == 2 ? 3 : 4).U16(subFormat);
        const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        return f.Raw(guidTail, 14).bytes;
    }
    static std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
        std::vector<uint8_t> b(samples.size() * 2);
        // Copies in host byte order, so it relies on a little-endian machine just as U16 does.
        std::memcpy(b.data(), samples.data(), b.size());
        return b;
    }

    // A plain, valid 16-bit file.
    static std::vector<uint8_t> Simple(const std::vector<int16_t>& samples, uint16_t channels = 1,
                                       uint32_t rate = 22050) {
        return Riff().Chunk("fmt ", Fmt(1, channels, rate, 16)).Chunk("data", Pcm16(samples)).FixRiffSize().bytes;
    }
};

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Truncating lets tests reuse one file name without a longer earlier case leaving bytes
    // behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes, which formatted reads would skip. A file that
    // can't be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder per test, removed afterwards.
class ScratchDir {
public:
    // The process id keeps test runs going on at the same time out of each other's folders.
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("stunt_audio_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& file) const { return path_ / file; }

private:
    std::filesystem::path path_;
};

}  // namespace st::test
