#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace st {

// The command line of the game.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    int scene = 0;
    std::string profile;  // empty: the default location
    uint64_t seed = 1;
    std::string log;
    bool verbose = false;  // the debug log on stderr too
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string audioOut;
    std::optional<int> deviceMemoryMb;
    std::optional<bool> online;  // --online / --offline
    std::string ads;        // ad network settings file; empty: assets/ads/local.json
    std::string analytics;  // analytics events file; empty: the user's state folder
    std::string level;      // a level layout file to play straight away in the levels scene
    bool bot = false;       // the centre-line driver plays
    std::string record;     // write the run's inputs into this replay file
    std::string replay;     // play this replay file again
    bool benchmark = false;       // drive a lap and report its frame times
    std::string benchmarkLevel;   // what --benchmark drives: a level number or a layout file
    bool json = false;            // reports (--benchmark) as JSON
    std::string quality = "auto";  // graphics quality: auto, low or high

    // Parses argv. Returns -1 to go on, else the exit code (0 after --help, 2 for bad usage).
    static int Parse(int argc, char** argv, Options& out);
};

}  // namespace st
