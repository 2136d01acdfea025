#include "platform/core/Runtime.h"
#include "platform/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using st::PrefStore;
using st::Runtime;

namespace {

// A profile shaped like the game's: the catalogue's keys plus a lock key per car.
std::vector<std::string> GameLikeKeys() {
    std::vector<std::string> keys = {"Coins", "CurrentLevel", "UnlockedLevels", "DifficultCurrentLevel",
                                     "DifficultUnlockedLevels", "MultiplayerCurrentLevel", "Mode", "levelsmode",
                                     "FreeMode", "1sttimecomplete", "1sttimefail", "Check", "oncecollided",
                                     "startrace", "stoprace", "loose", "win", "CurrentCar", "Sound", "Music"};
    for (int car = 1; car <= 30; ++car) keys.push_back("CarLock" + std::to_string(car));
    return keys;
}

struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "stunt-prefs-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A read, as components do it: a string literal key, present in the store. Target: <= 50 ns.
void BM_PrefStoreGetInt(benchmark::State& state) {
    const auto keys = GameLikeKeys();
    Runtime rt;  // the store lives in the running runtime
    for (size_t i = 0; i < keys.size(); ++i) PrefStore::SetInt(keys[i], static_cast<int>(i));
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrefStore::GetInt("DifficultUnlockedLevels", 1));
        benchmark::DoNotOptimize(PrefStore::GetInt("absentKeyForDefault", 100));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PrefStoreGetInt);

// One frame that changes `range(0)` keys, then its commit to a real file. Reported per write.
// Target: <= 5 us a write at 1,000 writes a frame.
void BM_PrefStoreFrameOfWrites(benchmark::State& state) {
    TempDir dir;
    Runtime rt;
    PrefStore::Current()->Open(dir.path / "profile.sqlite");
    const int writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < writes; ++i) keys.push_back("key" + std::to_string(i));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : keys) PrefStore::SetInt(key, frame);  // through the facade
        PrefStore::Current()->CommitFrame();
        benchmark::DoNotOptimize(frame);
    }
    state.SetItemsProcessed(state.iterations() * writes);
    state.counters["per_write"] = benchmark::Counter(static_cast<double>(state.iterations()) * writes,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrefStoreFrameOfWrites)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame in which nothing was set: what every quiet frame pays.
void BM_PrefStoreIdleCommit(benchmark::State& state) {
    TempDir dir;
    Runtime rt;
    PrefStore::Current()->Open(dir.path / "profile.sqlite");
    for (auto _ : state) PrefStore::Current()->CommitFrame();
}
BENCHMARK(BM_PrefStoreIdleCommit);

}  // namespace
