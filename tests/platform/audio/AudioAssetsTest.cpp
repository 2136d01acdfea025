// The committed sounds: every file the index names loads, sits where the game expects it, and
// no stray file is left out of the index.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/AudioClipCache.h"
#include "platform/core/Log.h"

namespace st {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = STUNT_SOURCE_ASSETS;

class AudioAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearMemory();
        std::ifstream in(kAssets / "audio/effects.json");
        ASSERT_TRUE(in) << "assets/audio/effects.json is missing";
        index = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(index.is_discarded()) << "assets/audio/effects.json is not valid JSON";
    }
    ClipPtr Load(const nlohmann::json& entry) {
        ClipPtr clip = cache.Get(entry.at("file").get<std::string>());
        if (clip) {
            EXPECT_EQ(clip->Channels(), 1) << clip->Name();
            EXPECT_EQ(clip->SampleRate(), 22050) << clip->Name();
        }
        return clip;
    }
    nlohmann::json index;
    AudioClipCache cache{kAssets};
};

TEST_F(AudioAssetsTest, EffectsAreListedInTheOrderTheGameAddressesThem) {
    const auto& effects = index.at("effects");
    ASSERT_GE(effects.size(), 11u);
    // What each index must be, as the callers use it (1 to 4 double as menu feedback).
    const char* expected[] = {"coin", "countdown_three", "countdown_two", "countdown_one", "countdown_go",
                              "checkpoint", nullptr, "level_clear", "hammer_slam", nullptr, "button_click"};
    for (size_t i = 0; i < effects.size(); ++i) {
        const auto& e = effects[i];
        SCOPED_TRACE(e.dump());
        EXPECT_EQ(e.at("index").get<size_t>(), i);
        if (i < std::size(expected) && expected[i]) {
            EXPECT_EQ(e.at("name"), expected[i]);
        }
        ClipPtr clip = Load(e);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Length(), 0.05);
        EXPECT_LT(clip->Length(), 3.0);  // effects are short
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioAssetsTest, EightJukeboxTracksTheBackgroundAndRaceLoopsAndAnEngineLoopAllLoopCleanly) {
    ASSERT_EQ(index.at("jukebox").size(), 8u);
    ASSERT_GE(index.at("background").size(), 1u);
    std::vector<nlohmann::json> loops(index.at("jukebox").begin(), index.at("jukebox").end());
    loops.insert(loops.end(), index.at("background").begin(), index.at("background").end());
    ASSERT_GE(index.at("race").size(), 2u);  // the opponent search's sound and music
    loops.insert(loops.end(), index.at("race").begin(), index.at("race").end());
    loops.push_back(index.at("engine"));
    for (const auto& e : loops) {
        SCOPED_TRACE(e.dump());
        ClipPtr clip = Load(e);
        ASSERT_TRUE(clip);
        const bool music = e.contains("bpm");
        if (music) {
            EXPECT_GE(clip->Length(), 8.0);
            EXPECT_LE(clip->Length(), 20.0);
        }
        // A seamless loop: the step from the last sample back to the first is no bigger than
        // the steps the sound takes anyway.
        const float* d = clip->Data();
        const size_t n = clip->FrameCount();
        float largest = 0;
        for (size_t i = 1; i < n; ++i) largest = std::max(largest, std::abs(d[i] - d[i - 1]));
        EXPECT_LE(std::abs(d[0] - d[n - 1]), 0.5f * largest);
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioAssetsTest, EveryCommittedWavIsInTheIndex) {
    std::set<std::string> listed;
    for (const char* group : {"effects", "jukebox", "background", "thunder", "race"})
        for (const auto& e : index.at(group)) listed.insert(e.at("file").get<std::string>());
    listed.insert(index.at("engine").at("file").get<std::string>());

    std::set<std::string> onDisk;
    for (const auto& f : fs::recursive_directory_iterator(kAssets / "audio"))
        if (f.path().extension() == ".wav") onDisk.insert(fs::relative(f.path(), kAssets).generic_string());
    EXPECT_EQ(onDisk, listed);
}

}  // namespace
}  // namespace st
