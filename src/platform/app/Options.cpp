/*
 * Declares the command line with CLI11, parses it and copies the results into Options. Most
 * options write straight into their field; those where being absent matters go through a local and
 * are copied only if they were given. Combinations that make no sense are refused by the parser,
 * so later code need not test for them. The result is -1 to go on, or else the exit code to stop
 * with.
 */
#include "platform/app/Options.h"

#include "platform/app/BuildInfo.h"
#include "platform/app/HelpText.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>

namespace st {

int Options::Parse(int argc, char** argv, Options& o) {
    CLI::App app{"stunttracks - a stunt-car game"};
    app.set_version_flag("--version", std::string("stunttracks ") + BuildInfo::Describe(), "Print the version and exit");
    app.footer(HelpText::Files());
    app.add_flag("--headless", o.headless, "No window, no audio device, virtual clock");
    // Locals keep "not given" apart from a value: o.frames and o.seconds are assigned after
    // parsing only when the option was counted, so without it they keep their defaults.
    int64_t frames = 0;
    double seconds = 0;
    auto* fr = app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    // NaN passes a "greater than zero" test the wrong way round, and infinity is no limit.
    const CLI::Validator finitePositive(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The whole text has to be a number: for 10s the end pointer stops at the s and the
            // value is refused. An overflow such as 1e999 turns into infinity and fails the finite
            // test.
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0)
                return "expected a finite number of seconds above 0, got " + text;
            return {};
        },
        "POSITIVE");
    auto* se = app.add_option("--seconds", seconds, "Stop after S seconds of unscaled time")->check(finitePositive);
    // Only a coarse bound, as the scene list is not loaded yet; Engine::Setup checks the index
    // against the real number of scenes.
    app.add_option("--scene", o.scene, "Start in the scene of this build index")->check(CLI::Range(0, 64));
    app.add_option("--profile", o.profile, "Saved profile file (default: the user's data folder)");
    app.add_option("--seed", o.seed, "Seed of the run's random generator");
    app.add_option("--log", o.log, "Write the debug log to FILE");
    app.add_flag("--verbose", o.verbose, "Echo the debug log on stderr");
    app.add_option("--script", o.script, "Run an automation script");
    app.add_option("--dump", o.dump, "Write the state as JSON to FILE at exit");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame drawn (windowed runs)");
    app.add_option("--audio-out", o.audioOut, "Record the game's audio into a WAV file");
    int mem = 0;
    auto* me = app.add_option("--device-memory-mb", mem, "Pretend the device has this much memory")
                   ->check(CLI::Range(1, 1 << 24));
    // Two flags feed one setting with three states: reachable, unreachable, or left to the default
    // when neither is given.
    bool offline = false, online = false;
    auto* off = app.add_flag("--offline", offline, "Behave as if the internet is unreachable");
    auto* on = app.add_flag("--online", online, "Behave as if the internet is reachable");
    off->excludes(on);
    app.add_option("--ads", o.ads, "Ad network settings file (default: assets/ads/local.json)");
    app.add_option("--analytics", o.analytics,
                   "Append analytics events to FILE (default: $XDG_STATE_HOME/stunttracks/analytics.jsonl)");
    auto* lvl = app.add_option("--level", o.level, "Play this level layout file straight away in the levels scene");
    app.add_flag("--bot", o.bot, "The centre-line driver plays");
    auto* rec = app.add_option("--record", o.record,
                               "Record the run (seed, starting profile, script, level versions) into a replay FILE");
    auto* rep = app.add_option("--replay", o.replay,
                               "Play a replay FILE again, headless or windowed (refused for another build or level)");
    rec->excludes(rep);
    // The value is optional, so a bare --benchmark leaves the level empty and it becomes 1 after
    // parsing.
    auto* bench = app.add_option("--benchmark", o.benchmarkLevel,
                                 "Drive a lap of LEVEL (a number of the levels mode, default 1, or a layout file) "
                                 "with the bot and print its frame times; windowed, or the simulation alone with --headless")
                      ->expected(0, 1);
    auto* json = app.add_flag("--json", o.json, "Print the --benchmark report as JSON");
    json->needs(bench);
    // A benchmark names its own level and starts from a fresh profile, so it cannot be combined
    // with a replay, a recording or --level.
    bench->excludes(rep)->excludes(rec)->excludes(lvl);
    auto* quality = app.add_option("--quality", o.quality,
                                   "Graphics quality: low (no shadows, edge smoothing or effect extras), high, or auto "
                                   "(from the frame time of the first seconds; F4 cycles them). --benchmark runs at "
                                   "high unless this says otherwise")
        ->check(CLI::IsMember({"auto", "low", "high"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here as exceptions too. For them exit prints the text
        // and returns 0; for a real mistake it prints the error and returns another code.
        return app.exit(e);
    }
    if (bench->count()) {
        o.benchmark = true;
        if (o.benchmarkLevel.empty()) o.benchmarkLevel = "1";
        // Every benchmark draws the same picture, so its numbers compare from run to run and
        // machine to machine; auto would switch to low on a slow machine part of the way in.
        if (!quality->count()) o.quality = "high";
    }
    if (fr->count()) o.frames = frames;
    if (se->count()) o.seconds = seconds;
    if (me->count()) o.deviceMemoryMb = mem;
    if (offline) o.online = false;
    if (online) o.online = true;
    return -1;
}

}  // namespace st
