#include <cstdio>

#include "bot/BenchmarkLap.h"
#include "bot/TrackBot.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PrefStore.h"
#include "shell/GameSettings.h"
#include "shell/PrefKeys.h"
#include "track/TrackBuilder.h"

namespace {
constexpr int kLevelsScene = 2;

// --level and --bot: the layout is checked before anything runs, then the levels scene plays
// it in place of the first level it brings on.
int applyGameOptions(st::Options& o) {
    // The player's settings (window, volumes, bindings) before the window opens.
    st::GameSettings::Current().Apply();
    if (o.benchmark) {
        // The bot drives the level from a fresh profile that has seen the tutorials.
        std::string error;
        o.level = st::BenchmarkLap::LayoutFor(o.benchmarkLevel, error);
        if (o.level.empty()) {
            std::fprintf(stderr, "stunttracks: --benchmark %s\n", error.c_str());
            return 2;
        }
        o.bot = true;
        st::PrefStore::SetInt(st::keys::Check, 1);
        // Frame times are compared between builds: the full picture in a window, whatever the
        // player has set.
        st::Screen::SetRenderScale(1.0f);
        st::Screen::SetFullScreen(false);
    }
    st::TrackBot::forced() = o.bot;
    if (o.level.empty()) return -1;
    const std::string problem = st::TrackBuilder::Check(o.level);
    if (!problem.empty()) {
        std::fprintf(stderr, "stunttracks: %s %s\n", o.benchmark ? "--benchmark" : "--level", problem.c_str());
        return 2;
    }
    st::TrackBuilder::PlayInstead(o.level);
    o.scene = kLevelsScene;
    const int mode = st::PrefStore::GetInt(st::keys::Mode, 1);
    if (mode != 1 && mode != 2) st::PrefStore::SetInt(st::keys::Mode, 1);
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    st::Options options;
    if (int code = st::Options::Parse(argc, argv, options); code >= 0) return code;
    st::Engine::gameOptions() = applyGameOptions;
    st::Engine::benchmarkDone() = st::BenchmarkLap::Over;
    return st::Engine::Run(options, argv[0]);
}
