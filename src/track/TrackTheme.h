#pragma once
#include <string>
#include <string_view>

#include "platform/core/Transform.h"

namespace st {

// What grows and stands around the road: the scattered things of a theme.
enum class SceneryKind { Pine, Broadleaf, Cactus, Bush, Rock, Boulder, Building, LampPost };

// A level's look: sky, light and fog, the ground and its patches, what stands in the distance
// and what is scattered and built around the road. Layouts pick one by name ("theme").
struct TrackTheme {
    const char* name;
    const char* sky;           // sky material
    Vec3 ambient;
    Vec4 fogColor;             // alpha 0: the sky's horizon
    float fogStart, fogEnd;
    const char* ground;        // ground material
    const char* patches;       // material of the ground's patches ("" none)
    const char* hills;         // material of the ring of hills ("" a skyline of buildings)
    float hillHeight;          // tallest hill, metres over the ground
    SceneryKind scatter[3];    // what the seeded placement puts down, in turn
    int scatterCount;          // how many things around an average track
    bool clouds;
    bool night;                // props light up

    // The theme of this name, or null.
    static const TrackTheme* Find(std::string_view name);
    static const TrackTheme& Default();
    static std::string Names();  // "meadow, desert, moon, night", for messages
};

}  // namespace st
