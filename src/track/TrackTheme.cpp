/*
 * Keeps the built-in looks of a level in one constant table and looks them up by name. Find and
 * Default hand out pointers or references into that table, so callers share the rows and never own
 * them.
 */
#include "track/TrackTheme.h"

namespace st {
namespace {
using K = SceneryKind;
// Fog colours of day themes are the sky's horizon (alpha 0); the night's is its own.
const TrackTheme kThemes[] = {
    {"meadow", "SkyDay", {0.45f, 0.47f, 0.52f}, {0, 0, 0, 0}, 140, 700, "Grass", "Dirt", "HillGrass", 90,
     {K::Pine, K::Broadleaf, K::Rock}, 150, true, false},
    {"desert", "SkyDesert", {0.52f, 0.46f, 0.40f}, {0.86f, 0.76f, 0.62f, 1}, 120, 650, "Sand", "SandRock", "Dune", 70,
     {K::Cactus, K::Bush, K::Boulder}, 130, true, false},
    {"moon", "SkyMoon", {0.35f, 0.36f, 0.42f}, {0.05f, 0.05f, 0.08f, 1}, 260, 900, "Moon", "MoonDark", "Cliff", 120,
     {K::Boulder, K::Rock, K::Rock}, 130, false, false},
    {"night", "SkyNight", {0.20f, 0.22f, 0.32f}, {0.08f, 0.10f, 0.18f, 1}, 90, 520, "Lawn", "Paving", "", 90,
     {K::Building, K::LampPost, K::Broadleaf}, 110, true, true},
};
}  // namespace

// Compares names exactly, case included; an unknown or empty name gives null, so callers check
// before use.
const TrackTheme* TrackTheme::Find(std::string_view name) {
    for (const TrackTheme& t : kThemes)
        if (name == t.name) return &t;
    return nullptr;
}

// The first row is the default, so reordering the table changes it.
const TrackTheme& TrackTheme::Default() { return kThemes[0]; }

std::string TrackTheme::Names() {
    std::string s;
    for (const TrackTheme& t : kThemes) s += (s.empty() ? "" : ", ") + std::string(t.name);
    return s;
}

}  // namespace st
