#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace st {

// A layout that cannot be built: "<JSON path>: <problem>"; the builder adds the file name.
struct TrackLayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class PieceKind {
    Straight, Ramp, Kicker, Gap, Landing, Curve, Bank, HalfPipe, Tube, Loop,
    Moving, Tilting, Hammer, Bridge, Water, Planks,
};

// One piece of road, laid on from where the previous one ended.
struct TrackPiece {
    PieceKind kind = PieceKind::Straight;
    std::string jsonPath;   // "/pieces/3", for messages
    float length = 0;       // metres along the road (curves and loops: derived)
    float rise = 0;         // metres the far end lies above the near end
    float angle = 0;        // curves: degrees, + turns right
    float radius = 30;      // curves, loops, tubes
    float bank = 0;         // banked curves: degrees of roll into the turn
    float wallHeight = 4;   // half-pipes
    float width = 0;        // 0: the layout's width
    float speed = 0;        // km/h the bot aims at here; 0: worked out from the geometry
    Vec3 travel{0};         // moving piece: how far it slides, in its own frame
    float period = 4;       // moving and tilting pieces: seconds for a back-and-forth
    float tiltAngle = 0;    // tilting piece: degrees it rocks to either side
    int planks = 2;         // narrow planks: how many
    float plankWidth = 2.2f;
    std::string hazard;     // template placed on the piece (hammer gate, bridge ride)
    std::string material;   // empty: the layout's
    int railings = -1;      // -1: the layout's setting
};

// Route: a point of the line the bot drives, `lateral` metres off the road's centre (places
// nothing; between route points the bot's line runs straight from one to the next).
enum class ItemKind { Coin, Coins, Refill, Hazard, CheckPoint, SpeedCamera, Bundle, Ball, Goal, Lake, Tutorial, Gates, Route };

// Something placed along the road: at `s` metres from the car's start, `lateral` metres to
// the right of the centre line and `height` above the road.
struct TrackItem {
    ItemKind kind = ItemKind::Coin;
    std::string jsonPath;
    float s = 0;
    float lateral = 0;
    float height = 0;
    float heading = 0;   // degrees, relative to the road
    std::string name;    // hazards: the template's name
    int count = 1;       // coin rows, gate chains
    float spacing = 10;  // metres between coins of a row, gates of a chain
    Vec3 size{0};        // lakes
};

// How play begins on a level: the 3-2-1-go countdown alone, a short camera intro with its own
// count (it hands over to play itself), or the long garage intro followed by the countdown.
enum class IntroKind { Countdown, Short, Garage };

// Weather a level asks for on top of its theme: a sky of the scene's sky manager (this one wins
// over the theme's), the rain timetable, the lightning overlay's timetable, a storm coming late.
struct TrackWeather {
    std::string sky;  // "" the theme's; else "SkyBox1" (day), "SkyBox2" (storm) or "SkyBox3" (dusk)
    bool rain = false;
    bool lightning = false;
    bool storm = false;
    bool any() const { return !sky.empty() || rain || lightning || storm; }
};

struct TrackLayout {
    std::string file;  // as named in the scene, for messages
    std::string comment;
    float width = 12;
    std::string material = "Asphalt";
    int difficulty = 1;
    bool railings = false;
    float runup = 20;        // road behind the car's start
    Vec3 startPosition{0};
    float startHeading = 0;  // degrees, 0 along +z
    float finish = -1;       // metres from the car's start; <0: 10 m before the road ends
    float cruiseSpeed = 0;   // km/h the bot drives on plain road; 0: its default
    // The level's own surroundings: a RenderEnvironment entry (sky, ambient light, fog) made
    // from "environment", and the material of a ground far below the road ("" none).
    std::shared_ptr<const nlohmann::json> environment;
    std::string ground;
    // The look of the surroundings (a TrackTheme name; an unknown one is reported and the
    // default used) and the seed the scenery is scattered by (0: from the file's name).
    std::string theme = "meadow";
    uint32_t seed = 0;
    IntroKind intro = IntroKind::Countdown;
    TrackWeather weather;
    bool flyIn = false;         // a one-time side shot of the first jump, triggered on the run-up
    bool finishLookAt = false;  // the finish camera keeps turning to the car while it flies in
    std::vector<TrackPiece> pieces;
    std::vector<TrackItem> items;

    // Throws TrackLayoutError naming the JSON path of the problem.
    static TrackLayout Parse(const nlohmann::json& doc, const std::string& file);
    static const char* KindName(PieceKind k);
};

}  // namespace st
