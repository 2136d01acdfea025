// The soak: the bot plays every level of every mode many times over in one process (built with
// the address and leak sanitizers by tools/soak/run). Each pass starts the level afresh with
// the same seed and profile, so each must end in the same state; the process's resident memory
// after the first pass may not creep up; the leak checker reports at exit. Not part of the
// normal suite (ctest label "soak"). SOAK_REPEATS sets the passes per level (default 20);
// SOAK_TRACE=1 prints each pass's memory.
//
// Resident memory is taken after the allocator has handed its free pages back (malloc_trim):
// without the sanitizers, glibc keeps the pages a pass freed in the middle of its heap, so a
// pass's peak (the scene file parsed, the level's meshes built) stays resident. That holds the
// second pass 25-55 % over the first and stops there, while the heap in use stays within 1 %:
// no leak, but it would hide one. The untrimmed figure is in the table too, and the heap in
// use, which catches what the leak checker cannot: memory still reachable that piles up.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/app/StateDump.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "rewards/DailyRewardManager.h"
#include "shell/PrefKeys.h"

namespace st {
namespace {
namespace fs = std::filesystem;

struct SoakLevel {
    std::string mode;  // table label
    int level = 1;
    std::string scene;
    int buildIndex = 2;
    int gameMode = 1;    // "Mode"
    int levelsMode = 0;  // "levelsmode"
    std::string levelKey;
};
void PrintTo(const SoakLevel& c, std::ostream* os) { *os << c.mode << " " << c.level; }

// Every layout file is a level of its mode: level<n>, difficult<n>, race<n>, freestunt (and its
// stunt run round, "freeride").
std::vector<SoakLevel> Levels() {
    std::vector<SoakLevel> out;
    for (const auto& e : fs::directory_iterator(Assets::Locate("") + "/levels")) {
        const std::string file = e.path().filename().string();
        SoakLevel c;
        std::string number;
        auto numbered = [&](const std::string& prefix) {
            if (file.rfind(prefix, 0) != 0 || file.size() <= prefix.size() + 5) return false;
            number = file.substr(prefix.size(), file.size() - prefix.size() - 5);
            return file.substr(file.size() - 5) == ".json" &&
                   std::all_of(number.begin(), number.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        };
        if (numbered("level")) c = {"levels", 0, "levels.json", 2, 1, 0, "CurrentLevel"};
        else if (numbered("difficult")) c = {"difficult", 0, "levels.json", 2, 2, 1, "DifficultCurrentLevel"};
        else if (numbered("race")) c = {"race", 0, "race.json", 4, 3, 3, "MultiplayerCurrentLevel"};
        else if (file == "freestunt.json") c = {"freestunt", 0, "freestunt.json", 3, 4, 2, "CurrentLevel"};
        else continue;
        c.level = number.empty() ? 1 : std::stoi(number);
        out.push_back(c);
        // The free world twice: to its goal, and round its stunt run and back to the ground.
        if (c.mode == "freestunt") out.push_back({"freeride", 1, c.scene, c.buildIndex, c.gameMode, c.levelsMode, c.levelKey});
    }
    std::sort(out.begin(), out.end(), [](const SoakLevel& a, const SoakLevel& b) {
        return a.mode != b.mode ? a.mode > b.mode : a.level < b.level;
    });
    return out;
}

int Repeats() {
    const char* v = std::getenv("SOAK_REPEATS");
    const int n = v ? std::atoi(v) : 20;
    return n > 0 ? n : 20;
}

double ResidentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap's bytes handed out and not freed.
double HeapInUseMb() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

// Gives the allocator's free pages back to the system (see the top of the file).
void ReturnFreePages() {
#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

uint64_t Fnv(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

struct Pass {
    bool cleared = false;
    int respawns = 0;
    double gameSeconds = 0;
    uint64_t hash = 0;
    double rssMb = 0;       // after the free pages went back
    double rssKeptMb = 0;   // before
    double heapMb = 0;
};

class Soak : public ::testing::TestWithParam<SoakLevel> {
protected:
    void SetUp() override { Assets::SetRoot(Assets::Locate("")); }
    void TearDown() override { TrackBot::forced() = false; }

    // One pass from a fresh world: the bot plays the level to its end (or for four minutes).
    static Pass Play(const SoakLevel& c) {
        Log::ClearMemory();
        DailyRewardManager::givenSessionReward = true;
        TrackBot::forced() = true;

        Pass p;
        {
            Runtime rt;  // its own empty profile, clock, gravity and inputs
            Device::OverrideReachability(false);
            PrefStore::SetInt(keys::Check, 1);  // the checkpoint tutorial has been seen
            PrefStore::SetInt(keys::Mode, c.gameMode);
            PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
            PrefStore::SetInt("FreeMode", c.gameMode == 4);
            PrefStore::SetInt(c.levelKey, c.level);
            rt.ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + c.scene, c.buildIndex));
            LevelManager* lm = LevelManager::instance.get();
            const int64_t start = rt.clock().unscaledUs;
            for (int f = 0; f < 240 * 60; ++f) {
                rt.Step();
                const TrackBot* bot = rt.FindObjectOfType<TrackBot>();
                const bool done = c.gameMode == 3 ? bot && bot->reachedFinish
                                  : c.mode == "freeride" ? bot && bot->rounds > 0
                                  : c.gameMode == 4 ? GoalScored(rt)
                                                    : lm && lm->levelCleared;
                if (done) {
                    p.cleared = true;
                    break;
                }
                if (lm && ((lm->LevelFailedPanel && lm->LevelFailedPanel->activeInHierarchy()) ||
                           (lm->levelfailedanimation && lm->levelfailedanimation->activeInHierarchy())))
                    break;
            }
            p.respawns = lm ? lm->failedCount : 0;
            p.gameSeconds = static_cast<double>(rt.clock().unscaledUs - start) / 1e6;
            p.hash = Fnv(StateDump::Capture(rt).dump());
        }
        p.heapMb = HeapInUseMb();
        p.rssKeptMb = ResidentMb();
        ReturnFreePages();
        p.rssMb = ResidentMb();
        if (std::getenv("SOAK_TRACE"))
            std::printf("[ pass ] %s %d: rss %.1f MB (%.1f MB before the free pages went back), heap in use %.3f MB\n",
                        c.mode.c_str(), c.level, p.rssMb, p.rssKeptMb, p.heapMb);
        return p;
    }
    static bool GoalScored(Runtime& rt) {
        if (GameObject* g = rt.Find("Level/LevelRoots/FreeStunt1/Track/Items/Goal"))
            if (Transform* c = g->transform().Find("Celebration")) return c->gameObject().activeSelf();
        return false;
    }
};

TEST_P(Soak, EveryPassEndsTheSameAndMemoryStaysLevel) {
    const SoakLevel& c = GetParam();
    const int repeats = Repeats();
    const auto wall0 = std::chrono::steady_clock::now();
    std::vector<Pass> passes;
    for (int i = 0; i < repeats; ++i) passes.push_back(Play(c));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    const Pass& first = passes.front();
    int sameHash = 0, cleared = 0;
    double rssMax = first.rssMb, keptMax = first.rssKeptMb, heapMax = first.heapMb;
    for (const Pass& p : passes) {
        sameHash += p.hash == first.hash;
        cleared += p.cleared;
        rssMax = std::max(rssMax, p.rssMb);
        keptMax = std::max(keptMax, p.rssKeptMb);
        heapMax = std::max(heapMax, p.heapMb);
    }
    auto grown = [](double from, double to) { return from > 0 ? (to - from) / from : 0; };
    const double growth = grown(first.rssMb, rssMax);
    std::printf("[ soak ] %-9s %2d | passes %2d | cleared %2d | same end %2d | hash %016llx | respawns %d | game %6.1f s | "
                "rss after pass 1 %7.1f MB, max after %7.1f MB (%+5.1f %%) | untrimmed %6.1f -> %6.1f MB (%+5.1f %%) | "
                "heap in use %6.1f -> %6.1f MB (%+5.1f %%) | wall %7.1f s\n",
                c.mode.c_str(), c.level, repeats, cleared, sameHash, static_cast<unsigned long long>(first.hash),
                first.respawns, first.gameSeconds, first.rssMb, rssMax, growth * 100, first.rssKeptMb, keptMax,
                grown(first.rssKeptMb, keptMax) * 100, first.heapMb, heapMax, grown(first.heapMb, heapMax) * 100, wall);
    for (size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].hash, first.hash) << "pass " << i + 1 << " ended in another state than pass 1";
        EXPECT_EQ(passes[i].cleared, first.cleared) << "pass " << i + 1;
    }
    EXPECT_LE(growth, 0.10) << "resident memory grew from " << first.rssMb << " MB to " << rssMax << " MB";
    EXPECT_LE(grown(first.heapMb, heapMax), 0.10)
        << "the heap in use grew from " << first.heapMb << " MB to " << heapMax << " MB";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Soak, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<SoakLevel>& i) {
                             return i.param.mode + std::to_string(i.param.level);
                         });

}  // namespace
}  // namespace st
