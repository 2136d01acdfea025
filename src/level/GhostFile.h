#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace st {

// The player's best clear of each level: its time and the car's path, sampled at a fixed
// interval from the start. Kept in a file of its own beside the profile ("<profile>-ghosts.json"),
// so the profile's integer keys stay as they are and a broken ghost file never touches them.
struct GhostRun {
    struct Sample {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };
    float time = 0;            // seconds from the start to the clear
    float interval = 0.1f;     // seconds between samples
    std::vector<Sample> samples;

    // Where the car was `t` seconds after the start, between the two samples around it; the
    // last sample after the end.
    Sample At(float t) const;
};

class GhostFile {
public:
    static constexpr int kVersion = 1;
    using Runs = std::map<std::string, GhostRun>;  // by level ("CurrentLevel/2")

    // "<profile>-ghosts.json" beside a profile file; empty for a profile kept in memory.
    static std::filesystem::path For(const std::filesystem::path& profile);

    // The runs in `file`. No file is no runs. A file that cannot be used (not JSON, another
    // version, a run with bad numbers ...) is read as no runs with `problem` saying what and
    // where; nothing else is changed.
    static Runs Read(const std::filesystem::path& file, std::string& problem);
    // Writes all runs at once (a new file moved over the old); a file that could not be read
    // is first moved aside to "<file>.broken" so nothing the player had is lost unseen.
    // False, with `problem`, when it cannot be written.
    static bool Write(const std::filesystem::path& file, const Runs& runs, bool moveBrokenAside, std::string& problem);
};

}  // namespace st
