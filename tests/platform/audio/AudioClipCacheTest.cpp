/*
 * Exercises the clip cache on real files in scratch folders. Get turns a path relative to the
 * assets folder into a shared clip, and remembers failures as well as successes, so a bad file is
 * reported once. The path is resolved through its links before the check that it lies inside the
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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
    // Twelve bytes, as long as a RIFF/WAVE header's opening, so the content and not the length is
    // what gets it refused.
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
    // Holding the old clip keeps its address in use, so the reloaded one is sure to compare
    // unequal.
    EXPECT_NE(cache.Get("audio/beep.wav"), beep);  // loaded afresh
    EXPECT_EQ(beep->FrameCount(), 3u);             // the old clip lives on while held
}

TEST(AudioClipCacheTest, ClipPathsStayInsideTheAssetsFolderAndOnlyRegularFilesAreRead) {
    Log::ClearMemory();
    test::ScratchDir base("inside");
    const std::filesystem::path root = base / "assets";
    std::filesystem::create_directories(root / "audio");
    std::filesystem::create_directories(base / "outside");
    test::WriteFile(base / "outside/private.wav", test::WavBytes::Simple({1, 2, 3}));
    // Links are judged by where they end: this one and the folder link below leave the assets
    // folder, while alias.wav stays within it and must load.
    std::filesystem::create_symlink(base / "outside/private.wav", root / "audio/link.wav");
    std::filesystem::create_directory_symlink(base / "outside", root / "elsewhere");
    test::WriteFile(root / "audio/beep.wav", test::WavBytes::Simple({1, 2, 3}));
    std::filesystem::create_symlink(root / "audio/beep.wav", root / "audio/alias.wav");
    // Opening a pipe for reading normally blocks until someone writes to it, so the cache has to
    // check the file type first or this test would hang.
    ASSERT_EQ(mkfifo((root / "audio/pipe.wav").c_str(), 0644), 0);

    AudioClipCache cache(root);
    // Three ways out: climbing with "..", a linked file, and an ordinary name below a linked
    // folder.
    for (const char* outside : {"../outside/private.wav", "audio/link.wav", "elsewhere/private.wav"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(cache.Get(outside), nullptr);
        EXPECT_EQ(Log::Count(std::string("'") + outside + "': the path leads outside the assets folder"), 1u);
    }
    // Joining an absolute path to a root with std::filesystem discards the root, so this form
    // needs the same check.
    EXPECT_EQ(cache.Get((base / "outside/private.wav").string()), nullptr);  // absolute paths too
    EXPECT_NE(cache.Get("audio/alias.wav"), nullptr);                        // a link that stays inside
    EXPECT_EQ(cache.Get("audio/pipe.wav"), nullptr);                         // refused, not waited on
    EXPECT_EQ(Log::Count("pipe.wav': cannot be read: it is not a regular file"), 1u);
}

}  // namespace
}  // namespace st
