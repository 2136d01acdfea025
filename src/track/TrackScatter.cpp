/*
 * Picks places for scenery beside a road by seeded trial and error: Scatter draws a random road
 * frame, a side and a distance, and keeps the spot only if Clear finds it outside the keep-off
 * circle of every frame. KeepOff serves both the draw and the test, so the two agree on the
 * margin. The draws come from one SceneryRandom started with the caller's seed, so their order is
 * part of the result: adding or moving one changes the spots after it.
 */
#include "track/TrackScatter.h"

#include <algorithm>
#include <cmath>

#include "track/TrackFailureVolumes.h"

namespace st {

uint32_t SceneryRandom::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float SceneryRandom::Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

TrackScatter::TrackScatter(const TrackPath& path, float groundY) : path_(path), groundY_(groundY) {}

float TrackScatter::KeepOff(const TrackFrame& f, float radius) {
    // The failure volumes reach this far beside the centre line (landings are wider).
    return f.width * 0.75f + TrackFailureVolumes::kBeside + 2 + radius;
}

bool TrackScatter::Clear(float x, float z, float radius) const {
    for (const TrackFrame& f : path_.frames()) {
        const float dx = f.position.x - x, dz = f.position.z - z;
        const float k = KeepOff(f, radius);
        if (dx * dx + dz * dz < k * k) return false;
    }
    return true;
}

float TrackScatter::Radius(SceneryKind kind, float scale) {
    switch (kind) {
        case SceneryKind::Building: return 14 * scale;
        case SceneryKind::Broadleaf: case SceneryKind::Boulder: return 4 * scale;
        case SceneryKind::Pine: return 3 * scale;
        default: return 2 * scale;
    }
}

uint32_t TrackScatter::SeedOf(const std::string& file) {
    uint32_t h = 2166136261u;  // FNV-1a over the name without its folders
    const size_t slash = file.find_last_of('/');
    for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < file.size(); ++i) {
        h ^= static_cast<uint8_t>(file[i]);
        h *= 16777619u;
    }
    return h;
}

// May return fewer than `count` spots: it gives up after six tries per wanted spot, so 100 wanted
// means at most 600 draws. The kind follows the number already accepted, so a refused spot is
// tried again as the same kind and the three stay in turn.
std::vector<ScatterSpot> TrackScatter::Scatter(uint32_t seed, int count, const SceneryKind (&kinds)[3], float reach) const {
    std::vector<ScatterSpot> out;
    const auto& fr = path_.frames();
    if (fr.empty() || count <= 0) return out;
    out.reserve(static_cast<size_t>(count));
    SceneryRandom rng(seed);
    for (int attempt = 0; attempt < count * 6 && static_cast<int>(out.size()) < count; ++attempt) {
        ScatterSpot s;
        s.kind = kinds[out.size() % 3];
        s.scale = rng.Range(0.7f, 1.35f);
        s.yaw = rng.Range(0, 360);
        // Beside a random point of the road, at a distance that favours the near side.
        const TrackFrame& f = fr[std::min(fr.size() - 1, static_cast<size_t>(rng.Unit() * static_cast<float>(fr.size())))];
        const float side = rng.Unit() < 0.5f ? -1.0f : 1.0f;
        const float u = rng.Unit();
        const float r = Radius(s.kind, s.scale);
        // Squaring u crowds spots towards the road: with a reach of 130, u = 0.5 adds 32.5 m
        // instead of 65.
        const float d = KeepOff(f, r) + 1 + u * u * reach;
        Vec3 right = f.right();
        right.y = 0;
        if (glm::length(right) < 0.1f) right = Vec3(1, 0, 0);
        right = glm::normalize(right);
        const Vec3 along = Vec3(f.forward.x, 0, f.forward.z) * rng.Range(-10, 10);
        s.position = Vec3(f.position.x, groundY_, f.position.z) + right * (side * d) + along;
        if (!Clear(s.position.x, s.position.z, r)) continue;
        s.s = f.s;
        out.push_back(s);
    }
    return out;
}

}  // namespace st
