#include <gtest/gtest.h>

#include "platform/audio/AudioClipCache.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Log.h"

namespace st {
namespace {

TEST(AudioClipCacheTest, LoadsEachPathOnceAndReportsABrokenOneOnce) {
    Log::ClearMemory();
    test::ScratchDir root("cache");
    std::filesystem::create_directories(root / "audio");
    test::WriteFile(root / "audio/beep.wav", test::WavBytes::Simple({1, 2, 3}));
    test::WriteFile(root / "audio/junk.wav", {'j', 'u', 'n', 'k', 0, 0, 0, 0, 0, 0, 0, 0});

    AudioClipCache cache(root / "");
    ClipPtr beep = cache.Get("audio/beep.wav");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->Name(), "beep");
    EXPECT_EQ(cache.Get("audio/beep.wav"), beep);  // the same clip, not a reload

    EXPECT_EQ(cache.Get("audio/junk.wav"), nullptr);
    EXPECT_EQ(cache.Get("audio/junk.wav"), nullptr);
    EXPECT_EQ(cache.Get("audio/missing.wav"), nullptr);
    EXPECT_EQ(Log::Count("junk.wav': not a RIFF/WAVE file"), 1u);
    EXPECT_EQ(Log::Count("missing.wav': no such file"), 1u);

    cache.Clear();
    EXPECT_NE(cache.Get("audio/beep.wav"), beep);  // loaded afresh
    EXPECT_EQ(beep->FrameCount(), 3u);             // the old clip lives on while held
}

}  // namespace
}  // namespace st
