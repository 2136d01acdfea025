/*
 * Feeds WAV bytes, good and bad, through AudioClip and checks the clip, the error string and the
 * log together. Two tables supply byte images, and their tests write each one into the fixture's
 * scratch folder and load it back by path. The truncation and corruption test skips the disk and
 * parses straight from memory, and the last test builds clips from samples in code. The in-memory
 * log is shared between tests, so it is cleared before each one and the line counts depend on
 * that.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/audio/WavBytes.h"

namespace st {
namespace {

using test::WavBytes;

class AudioClipTest : public ::testing::Test {
protected:
    // The tests below expect an exact number of log lines, so text left by an earlier test would
    // break them.
    void SetUp() override { Log::ClearMemory(); }
    // The running test's name goes into the folder name, so two tests of this fixture in one
    // process never share files.
    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// Six samples divide evenly into mono and stereo frames, and both int16 extremes are included.
// They take 12 bytes as PCM, a number the truncated case in BadFiles quotes in its message.
const std::vector<int16_t> kSamples = {0, 1000, -1000, 32767, -32768, 12345};

// channels and rate are what the loaded clip must report, whatever layout the bytes have.
struct GoodCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int channels;
    int rate;
};

// Real files carry LIST/fact/cue chunks, odd-sized chunks with a pad byte, and sometimes put
// fmt after data or wrap PCM in WAVE_FORMAT_EXTENSIBLE.
std::vector<GoodCase> GoodFiles() {
    const auto fmtMono = WavBytes::Fmt(1, 1, 22050, 16);
    const auto data = WavBytes::Pcm16(kSamples);
    return {
        {"plain mono", WavBytes::Simple(kSamples), 1, 22050},
        {"plain stereo 44.1k", WavBytes::Simple(kSamples, 2, 44100), 2, 44100},
        {"unknown chunks around, odd-sized one padded",
         WavBytes::Riff()
             .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
             .Chunk("fmt ", fmtMono)
             .Chunk("fact", {6, 0, 0, 0})
             .Chunk("data", data)
             .Chunk("cue ", {1, 2, 3})
             .FixRiffSize()
             .bytes,
         1, 22050},
        {"fmt after data", WavBytes::Riff().Chunk("data", data).Chunk("fmt ", fmtMono).FixRiffSize().bytes, 1,
         22050},
        {"fmt chunk longer than 16 bytes",
         WavBytes::Riff().Chunk("fmt ", [&] { auto f = fmtMono; f.push_back(0); f.push_back(0); return f; }())
             .Chunk("data", data).FixRiffSize().bytes,
         1, 22050},
        {"extensible PCM",
         WavBytes::Riff().Chunk("fmt ", WavBytes::FmtExtensible(1, 1, 8000)).Chunk("data", data).FixRiffSize().bytes,
         1, 8000},
        {"RIFF size left at zero by a streaming writer",
         WavBytes::Riff().Chunk("fmt ", fmtMono).Chunk("data", data).bytes, 1, 22050},
    };
}

TEST_F(AudioClipTest, ReadsSixteenBitFilesInTheShapesToolsWrite) {
    for (const GoodCase& c : GoodFiles()) {
        SCOPED_TRACE(c.what);
        auto path = dir / "good.wav";
        test::WriteFile(path, c.bytes);
        // Starts non-empty so that the check below proves a successful load clears the string and
        // doesn't merely leave it alone.
        std::string error = "stale";
        ClipPtr clip = AudioClip::Load(path, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(error, "");
        // The clip is named after the file without folder or extension: good.wav gives "good".
        EXPECT_EQ(clip->Name(), "good");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // An assert, since the loop below indexes Data() by sample and must not run on a shorter
        // clip. For the stereo case this is 6 / 2 = 3 frames.
        ASSERT_EQ(clip->FrameCount(), kSamples.size() / c.channels);
        EXPECT_DOUBLE_EQ(clip->Length(), double(clip->FrameCount()) / c.rate);
        // Data() is interleaved, so a flat index works for any channel count. Dividing by 32768
        // maps -32768 to exactly -1.0 and 32767 to just under 1.0.
        for (size_t i = 0; i < kSamples.size(); ++i)
            EXPECT_FLOAT_EQ(clip->Data()[i], kSamples[i] / 32768.0f) << "sample " << i;
    }
    // Chunks the loader doesn't know and a zero RIFF size must not even cause a warning.
    EXPECT_TRUE(Log::Lines().empty());
}

struct BadCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;  // a fragment of the message
};

// A few cases leave the RIFF size at zero. GoodFiles shows that this alone is accepted, so the
// rejection has to come from the fault the case is named after.
std::vector<BadCase> BadFiles() {
    const auto data = WavBytes::Pcm16(kSamples);
    const std::string text = "hello, this is not sound at all";
    const auto full = WavBytes::Simple(kSamples);
    // The full file is 44 header bytes plus 12 of samples, 56 in all. Cutting 5 leaves 7 data
    // bytes while the chunk header still declares 12, which are the two numbers in the expected
    // message.
    const std::vector<uint8_t> truncated(full.begin(), full.end() - 5);
    return {
        {"empty", {}, "file is empty"},
        {"shorter than a header", {'R', 'I', 'F', 'F', 0}, "too short"},
        {"a text file", std::vector<uint8_t>(text.begin(), text.end()), "not a RIFF/WAVE file (starts with 'hell')"},
        {"RIFF of another form", WavBytes::Riff("AVI ").Chunk("fmt ", WavBytes::Fmt(1, 1, 22050, 16)).bytes,
         "is not WAVE (form 'AVI ')"},
        {"8-bit PCM",
         WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 22050, 8)).Chunk("data", data).FixRiffSize().bytes,
         "unsupported 8-bit PCM"},
        {"24-bit PCM",
         WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 22050, 24)).Chunk("data", data).FixRiffSize().bytes,
         "unsupported 24-bit PCM"},
        {"32-bit float",
         WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(3, 1, 22050, 32)).Chunk("data", data).FixRiffSize().bytes,
         "unsupported encoding IEEE float"},
        {"float inside extensible",
         WavBytes::Riff().Chunk("fmt ", WavBytes::FmtExtensible(3, 1, 22050)).Chunk("data", data).FixRiffSize().bytes,
         "unsupported encoding IEEE float"},
        {"six channels",
         WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 6, 22050, 16)).Chunk("data", data).FixRiffSize().bytes,
         "unsupported channel count 6"},
        {"zero sample rate",
         WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 0, 16)).Chunk("data", data).FixRiffSize().bytes,
         "implausible sample rate 0"},
        {"truncated data", truncated, "truncated: data chunk declares 12 bytes but only 7 follow"},
        {"chunk running past the end",
         WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 22050, 16)).Tag("LIST").U32(1000).U32(0).bytes,
         "truncated: chunk 'LIST' declares 1000 bytes but only 4 follow"},
        {"short fmt chunk", WavBytes::Riff().Chunk("fmt ", {1, 0, 1, 0}).Chunk("data", data).bytes,
         "fmt chunk is 4 bytes, needs 16"},
        {"no fmt", WavBytes::Riff().Chunk("data", data).FixRiffSize().bytes, "no fmt chunk"},
        {"no data", WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 22050, 16)).FixRiffSize().bytes,
         "no data chunk"},
    };
}

TEST_F(AudioClipTest, RejectsBrokenOrUnsupportedFilesWithOneMessageNamingFileAndProblem) {
    for (const BadCase& c : BadFiles()) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the single line expected below belongs to this file alone.
        Log::ClearMemory();
        auto path = dir / "bad.wav";
        test::WriteFile(path, c.bytes);
        std::string error;
        EXPECT_EQ(AudioClip::Load(path, &error), nullptr);
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        auto lines = Log::Lines();
        // Must stop here on an empty log, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        // The log line carries the same text as the error string, with the path in front, so both
        // outputs are checked as one.
        EXPECT_EQ(lines[0], "audio: cannot load '" + path.string() + "': " + error);
    }
}

TEST_F(AudioClipTest, MissingFileOrFolderIsReportedNotThrown) {
    // No error string is passed here, so the log is the only place the reason can be read.
    EXPECT_EQ(AudioClip::Load(dir / "nowhere.wav"), nullptr);
    EXPECT_TRUE(Log::Contains("nowhere.wav': no such file"));
    // Joining an empty name yields the scratch folder itself, which exists but is not a regular
    // file.
    EXPECT_EQ(AudioClip::Load(dir / ""), nullptr);
    EXPECT_TRUE(Log::Contains("is a directory"));
}

// Every prefix and a few thousand corruptions of a valid file must parse or fail cleanly;
// the sanitizer build turns any out-of-bounds read here into a failure.
TEST_F(AudioClipTest, SurvivesEveryTruncationAndRandomCorruption) {
    // The data chunk comes last, so every shorter prefix lacks at least one declared byte and has
    // to be refused. The 3-byte LIST chunk and the extensible fmt take the parser through padding
    // and the longer format path as well.
    const auto good = WavBytes::Riff()
                          .Chunk("LIST", {'a', 'b', 'c'})
                          .Chunk("fmt ", WavBytes::FmtExtensible(1, 2, 22050))
                          .Chunk("data", WavBytes::Pcm16(kSamples))
                          .FixRiffSize()
                          .bytes;
    // Stops one short of the full size, since the complete file is valid and would return a clip.
    for (size_t n = 0; n < good.size(); ++n) {
        std::span<const uint8_t> prefix(good.data(), n);
        EXPECT_EQ(AudioClip::FromWavBytes(prefix, "prefix", "p"), nullptr) << n << " bytes";
    }
    // A fixed seed gives the same corruptions on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        auto bytes = good;
        // Changes at most three bytes. Positions may repeat, and a new value may equal the old
        // one.
        for (int k = 0; k < 3; ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        ClipPtr clip = AudioClip::FromWavBytes(bytes, "corrupt", "c");
        // Either result is fine: a hit on a sample value leaves a valid file, a hit on a chunk tag
        // may not. A clip that does come back can't hold more 16-bit samples than the input had
        // room for.
        if (clip) {
            EXPECT_LE(clip->FrameCount() * clip->Channels() * 2, bytes.size());
        }
    }
}

TEST_F(AudioClipTest, ClipsMadeInCodeCheckTheirShape) {
    // Four interleaved values over two channels make two frames, so Sample(1, 1), frame first and
    // then channel, is the last value.
    ClipPtr stereo = AudioClip::FromSamples("tone", {0.1f, 0.2f, 0.3f, 0.4f}, 2, 48000);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->FrameCount(), 2u);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 1), 0.4f);

    const int16_t pcm[] = {16384, -16384};
    ClipPtr mono = AudioClip::FromPcm16("pcm", pcm, 1, 8000);
    ASSERT_TRUE(mono);
    // -16384 / 32768 = -0.5, the same scale the file loader uses.
    EXPECT_FLOAT_EQ(mono->Sample(1, 0), -0.5f);
    EXPECT_DOUBLE_EQ(mono->Length(), 2.0 / 8000);

    // Confirms the valid clips logged nothing, so the count of 3 below comes from the refused
    // ones.
    EXPECT_TRUE(Log::Lines().empty());
    // Three samples can't fill whole stereo frames. The next two calls fail on channel count and
    // on a zero rate.
    EXPECT_EQ(AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("surround", {0.1f}, 6, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("norate", {0.1f}, 1, 0), nullptr);
    EXPECT_EQ(Log::Count("audio: cannot make clip"), 3u);
}

}  // namespace
}  // namespace st
