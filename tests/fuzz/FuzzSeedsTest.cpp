/*
 * Runs three fuzz entry points inside the ordinary test suite, on input made by damaging valid
 * seeds. Mutate turns a seed and a round number into one broken input, and each test passes it
 * straight to its entry point. Results are ignored: a test passes when every call returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/core/Random.h"
#include "platform/data/Assets.h"
#include "support/TestWorld.h"

extern "C" int FuzzSceneLoaderOneInput(const uint8_t* data, size_t size);
extern "C" int FuzzScriptOneInput(const uint8_t* data, size_t size);
extern "C" int FuzzInputActionAssetOneInput(const uint8_t* data, size_t size);

namespace st {
namespace {

// Flips, drops and duplicates bytes of a seed, deterministically.
std::string Mutate(const std::string& seed, uint32_t round) {
    std::string s = seed;
    // Reseeding with the round makes the edits depend on the seed text and the round alone, so a
    // failing round can be replayed by itself.
    Random::InitState(round);
    const int edits = 1 + Random::Range(0, 8);
    // An erase can empty the string, and then there is no index left to pick, so the loop ends
    // early.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = static_cast<size_t>(Random::Range(0, static_cast<int>(s.size())));
        switch (Random::Range(0, 4)) {
            case 0: s[at] = static_cast<char>(Random::Range(0, 256)); break;
            // erase and substr clamp their length at the end of the string, so an edit near the
            // end needs no bounds check.
            case 1: s.erase(at, static_cast<size_t>(Random::Range(1, 16))); break;
            case 2: s.insert(at, s.substr(at, static_cast<size_t>(Random::Range(1, 32)))); break;
            default: s.insert(at, 1, "{}[]\",:#./@"[Random::Range(0, 11)]); break;
        }
    }
    return s;
}

TEST(FuzzSeeds, MutatedSceneFilesNeverCrashTheLoader) {
    namespace fs = std::filesystem;
    std::vector<std::string> seeds;
    for (auto& e : fs::directory_iterator(std::string(STUNT_SOURCE_ASSETS) + "/scenes")) {
        std::string text;
        if (e.path().extension() == ".json" && Assets::ReadText(e.path().string(), text)) seeds.push_back(text);
    }
    // Also guards the modulo below, which would divide by zero with no seeds.
    ASSERT_FALSE(seeds.empty());
    for (uint32_t round = 0; round < 300; ++round) {
        // The rounds cycle through the files: with four seeds, round 5 damages seeds[1]. Directory
        // order is unspecified, so a round may meet another file on another machine.
        const std::string input = Mutate(seeds[round % seeds.size()], round);
        FuzzSceneLoaderOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

TEST(FuzzSeeds, MutatedScriptsNeverCrashTheParser) {
    const std::string seed =
        "0.5 call valuesetted.normalLevelson\n1 click \"Canvas/Play\"\n1.5 setfield Canvas modessaving.normalmodelevels "
        "\"A/B\"\n2 input gas 0.5\n2 touch down 10 20\n3 timescale 0\n4 dump out.json\n5 quit\n";
    for (uint32_t round = 0; round < 2000; ++round) {
        const std::string input = Mutate(seed, round);
        FuzzScriptOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

TEST(FuzzSeeds, MutatedActionAssetsNeverCrashTheLoader) {
    std::string seed;
    ASSERT_TRUE(Assets::ReadText(std::string(STUNT_SOURCE_ASSETS) + "/input/NewInput.inputactions", seed));
    for (uint32_t round = 0; round < 1500; ++round) {
        const std::string input = Mutate(seed, round);
        FuzzInputActionAssetOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

}  // namespace
}  // namespace st
