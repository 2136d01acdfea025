/*
 * Stores the best runs as JSON and reads them back with strict checks. Read goes from the file as
 * a whole to each run and each sample, and one fault anywhere gives an empty result with a reason.
 * Write puts the complete map into a temporary file and renames that over the old one.
 * GhostRun::At turns the stored samples into a position at a given time for playback.
 */
#include "level/GhostFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace st {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

constexpr size_t kMostSamples = 100000;  // ~3 hours at 10 a second: more is no run of ours
constexpr float kFar = 1e6f;             // metres: positions beyond are nonsense

// Both bounds are inclusive, and `out` is written just when the value passes.
bool finite(const json& v, float lo, float hi, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = static_cast<float>(d);
    return true;
}

// One run, or why it cannot be one.
std::string ReadRun(const json& j, GhostRun& run) {
    if (!j.is_object()) return "is not an object";
    if (!j.contains("time") || !finite(j["time"], 0.01f, 1e6f, run.time)) return "time is not a number of seconds";
    if (!j.contains("interval") || !finite(j["interval"], 0.001f, 60, run.interval))
        return "interval is not a number of seconds";
    if (!j.contains("samples") || !j["samples"].is_array()) return "samples is not a list";
    const json& s = j["samples"];
    // The size is checked before reserve, so an absurd list costs no further memory.
    if (s.empty() || s.size() > kMostSamples) return "samples holds " + std::to_string(s.size()) + " entries";
    run.samples.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const json& e = s[i];
        float v[7];
        bool ok = e.is_array() && e.size() == 7;
        // The first three numbers are the position, the other four the rotation. The limit of 1.01
        // lets a unit component that was rounded slightly past 1 through.
        for (size_t k = 0; ok && k < 7; ++k) ok = finite(e[k], k < 3 ? -kFar : -1.01f, k < 3 ? kFar : 1.01f, v[k]);
        if (!ok) return "samples[" + std::to_string(i) + "] is not 3 position and 4 rotation numbers";
        // The file holds x, y, z, w while the Quat constructor takes w first, hence v[6] in front.
        Quat q(v[6], v[3], v[4], v[5]);
        const float len = glm::length(q);
        // Near zero length there is no direction to recover and the division below would blow up;
        // other lengths are scaled back to 1.
        if (len < 0.5f) return "samples[" + std::to_string(i) + "] has no rotation";
        run.samples.push_back({Vec3(v[0], v[1], v[2]), q / len});
    }
    return "";
}
}  // namespace

GhostRun::Sample GhostRun::At(float t) const {
    if (samples.empty()) return {};
    // With an interval of 0.1, t = 0.25 gives f = 2.5: halfway from sample 2 to sample 3. A
    // negative t counts as 0, and the floor on the interval prevents a division by zero.
    const float f = std::max(0.0f, t) / std::max(1e-3f, interval);
    const size_t i = static_cast<size_t>(f);
    // Covers the last sample, times beyond it and a run of a single sample, none of which has a
    // following sample to blend with.
    if (i + 1 >= samples.size()) return samples.back();
    const float a = f - static_cast<float>(i);
    return {glm::mix(samples[i].position, samples[i + 1].position, a),
            glm::slerp(samples[i].rotation, samples[i + 1].rotation, a)};
}

fs::path GhostFile::For(const fs::path& profile) {
    if (profile.empty()) return {};
    return fs::path(profile.string() + "-ghosts.json");
}

GhostFile::Runs GhostFile::Read(const fs::path& file, std::string& problem) {
    problem.clear();
    Runs runs;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return runs;
    // Returns a fresh empty map, so runs already read before the fault are dropped too.
    const auto fail = [&](const std::string& what) {
        problem = file.string() + ": " + what + "; the best runs' ghosts are not shown (the profile is unaffected)";
        return Runs{};
    };
    if (!fs::is_regular_file(file, ec)) return fail("is not a file");
    // The limit is 64 MiB. When the size cannot be found, file_size returns the largest value and
    // the file is refused here as well.
    if (fs::file_size(file, ec) > 64u << 20) return fail("is too large for a ghost file");
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) return fail("cannot be read");
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    const json j = json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
    if (!j.contains("version") || j["version"] != kVersion)
        return fail("is not version " + std::to_string(kVersion) + " of the ghost file");
    if (!j.contains("levels") || !j["levels"].is_object()) return fail("has no \"levels\" object");
    for (const auto& [level, r] : j["levels"].items()) {
        GhostRun run;
        if (std::string why = ReadRun(r, run); !why.empty()) return fail("/levels/" + level + ": " + why);
        runs[level] = std::move(run);
    }
    return runs;
}

bool GhostFile::Write(const fs::path& file, const Runs& runs, bool moveBrokenAside, std::string& problem) {
    problem.clear();
    if (file.empty()) return true;  // a profile in memory: the ghosts live as long as the game
    json levels = json::object();
    for (const auto& [level, run] : runs) {
        json samples = json::array();
        for (const GhostRun::Sample& s : run.samples)
            samples.push_back({s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z,
                               s.rotation.w});
        levels[level] = {{"time", run.time}, {"interval", run.interval}, {"samples", std::move(samples)}};
    }
    const json j = {{"version", kVersion}, {"levels", std::move(levels)}};
    std::error_code ec;
    // This has to come before the final rename, which would otherwise replace the player's
    // unusable file.
    if (moveBrokenAside && fs::exists(file, ec)) fs::rename(file, fs::path(file.string() + ".broken"), ec);
    // The temporary file sits in the same directory, so the step into place is a plain rename, and
    // a failed write never touches the file under its real name.
    const fs::path temp = file.string() + ".new";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump();
        if (!out.good()) {
            problem = file.string() + ": the best run's ghost cannot be saved there";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is built first because remove reuses ec.
        problem = file.string() + ": the best run's ghost cannot be saved there (" + ec.message() + ")";
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace st
