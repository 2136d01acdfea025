/*
 * Turns a level's JSON document into a TrackLayout, checking each value as it is read. Parse reads
 * the level-wide settings first, because the pieces fall back on the layout's width, then the
 * pieces, and last the finish and the items, which need the finished road's length. The small
 * readers at the top share one habit: a missing key gives the fallback, a wrong one ends in fail,
 * which throws with the JSON path. So a caller gets a complete layout or an exception, while an
 * unknown theme is merely logged and replaced.
 */
#include "track/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Log.h"
#include "track/TrackTheme.h"

namespace st {
using nlohmann::json;

namespace {
// Maps the names layouts use to kinds, and also supplies the list in the "unknown piece" message.
// Two names may share a kind: KindName returns the first match, so "curve" has to stay ahead of
// "turn" to remain the name shown for a Curve.
const std::pair<const char*, PieceKind> kPieceNames[] = {
    {"straight", PieceKind::Straight}, {"ramp", PieceKind::Ramp},         {"kicker", PieceKind::Kicker},
    {"gap", PieceKind::Gap},           {"landing", PieceKind::Landing},   {"curve", PieceKind::Curve},
    {"turn", PieceKind::Curve},        {"bank", PieceKind::Bank},         {"halfpipe", PieceKind::HalfPipe},
    {"tube", PieceKind::Tube},         {"loop", PieceKind::Loop},         {"moving", PieceKind::Moving},
    {"tilting", PieceKind::Tilting},   {"hammer", PieceKind::Hammer},     {"bridge", PieceKind::Bridge},
    {"water", PieceKind::Water},       {"planks", PieceKind::Planks},
};
// readItem looks names up here and lists them in its error, so a new item kind needs a row before
// a layout can use it.
const std::pair<const char*, ItemKind> kItemNames[] = {
    {"coin", ItemKind::Coin},           {"coins", ItemKind::Coins},   {"refill", ItemKind::Refill},
    {"hazard", ItemKind::Hazard},       {"checkpoint", ItemKind::CheckPoint},
    {"speedcamera", ItemKind::SpeedCamera}, {"bundle", ItemKind::Bundle}, {"ball", ItemKind::Ball},
    {"goal", ItemKind::Goal},           {"lake", ItemKind::Lake},     {"tutorial", ItemKind::Tutorial},
    {"gates", ItemKind::Gates},         {"route", ItemKind::Route},
};

// The names are repeated by hand in readStaging's error message, as are those of the skies below,
// so a new row needs its message changed too.
const std::pair<const char*, IntroKind> kIntroNames[] = {
    {"countdown", IntroKind::Countdown}, {"short", IntroKind::Short}, {"garage", IntroKind::Garage}};
// The weather's skies by the names layouts use, and the sky manager's slots they stand for.
const std::pair<const char*, const char*> kWeatherSkies[] = {{"day", "SkyBox1"}, {"storm", "SkyBox2"}, {"dusk", "SkyBox3"}};

// Ends the parse by throwing. Being noreturn, it lets the readers go on after a check as if the
// value were good, with no else branch.
[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw TrackLayoutError(path + ": " + problem);
}

// Rejects any key not in the list, so that a misspelled optional key is reported instead of
// silently giving its default. The path may be "" for the document itself: a stray "widht" there
// is reported as "/widht". A new setting must be added to the caller's list as well as read.
void checkKeys(const json& o, const std::string& path, std::initializer_list<const char*> keys) {
    for (auto& [k, v] : o.items()) {
        if (std::find_if(keys.begin(), keys.end(), [&](const char* n) { return k == n; }) != keys.end()) continue;
        std::string all;
        for (const char* n : keys) all += (all.empty() ? "" : ", ") + std::string(n);
        fail(path + "/" + k, "unknown key \"" + k + "\" (expected " + all + ")");
    }
}

// Gives the fallback untested when the key is absent. A value that is present must be a finite
// number of at most 100000 in size; the test is made on the double, before narrowing to float.
float number(const json& o, const char* key, const std::string& path, float fallback) {
    if (!o.contains(key)) return fallback;
    const json& v = o[key];
    if (!v.is_number()) fail(path + "/" + key, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e5) fail(path + "/" + key, "out of range");
    return static_cast<float>(d);
}

// A fallback of 0 makes the key compulsory: when it is absent, 0 fails the test below and the
// message becomes "is required". With a fallback above 0 the key is optional, but a given 0 or
// negative value still fails.
float positive(const json& o, const char* key, const std::string& path, float fallback) {
    const float v = number(o, key, path, fallback);
    if (!(v > 0)) fail(path + "/" + key, std::string(o.contains(key) ? "must be positive" : "is required"));
    return v;
}

// Only an absent key gives the fallback; a null or a number under the key is an error, not a
// missing value.
std::string text(const json& o, const char* key, const std::string& path, std::string fallback = {}) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_string()) fail(path + "/" + key, "expected a string");
    return o[key].get<std::string>();
}

bool flag(const json& o, const char* key, const std::string& path, bool fallback) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_boolean()) fail(path + "/" + key, "expected true or false");
    return o[key].get<bool>();
}

// Needs exactly three numbers. A bad element is named by its index, so a wrong y in the start
// position is reported at "/start/position/1".
Vec3 vec3(const json& o, const char* key, const std::string& path, Vec3 fallback) {
    if (!o.contains(key)) return fallback;
    const json& v = o[key];
    if (!v.is_array() || v.size() != 3) fail(path + "/" + key, "expected [x, y, z]");
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) fail(path + "/" + key + "/" + std::to_string(i), "expected a number");
        out[i] = v[i].get<float>();
    }
    return out;
}

// Reads one piece, filling only the fields its kind uses and leaving the others at their defaults.
// After it returns, length is above 0 for every kind, which the path builder relies on when it
// divides by it. The layout's width is needed to judge a curve's radius when the piece has no
// width of its own.
TrackPiece readPiece(const json& p, const std::string& path, float layoutWidth) {
    if (!p.is_object()) fail(path, "expected a piece object");
    const std::string kind = text(p, "kind", path);
    if (kind.empty()) fail(path + "/kind", "a piece needs a kind");
    TrackPiece piece;
    piece.jsonPath = path;
    bool known = false;
    for (auto& [n, k] : kPieceNames)
        if (kind == n) {
            piece.kind = k;
            known = true;
        }
    if (!known) {
        std::string all;
        for (auto& [n, k] : kPieceNames) all += (all.empty() ? "" : ", ") + std::string(n);
        fail(path + "/kind", "unknown piece \"" + kind + "\" (one of: " + all + ")");
    }
    // One key list serves every kind, so a key that belongs to another kind is accepted here and
    // has no effect. The kind is resolved first, so an unknown one is reported before any stray
    // key.
    checkKeys(p, path, {"kind", "length", "rise", "drop", "angle", "radius", "bank", "wallHeight", "width", "speed",
                        "travel", "period", "tilt", "planks", "plankWidth", "hazard", "material", "railings",
                        "comment"});
    piece.material = text(p, "material", path);
    // 0 stands for "use the layout's width", so the key is tested first and a 0 written in the
    // file is refused.
    piece.width = p.contains("width") ? positive(p, "width", path, 0) : 0;
    piece.speed = number(p, "speed", path, 0);
    if (piece.speed < 0) fail(path + "/speed", "must not be negative");
    // Three states: 1 and 0 are the piece's own choice, -1 leaves it to the layout.
    piece.railings = p.contains("railings") ? (flag(p, "railings", path, false) ? 1 : 0) : -1;
    piece.hazard = text(p, "hazard", path);
    // Rise and drop are two ways to write one signed height: a drop of 3 gives -3, and a rise of 5
    // with a drop of 2 gives 3.
    piece.rise = number(p, "rise", path, 0) - number(p, "drop", path, 0);
    switch (piece.kind) {
        case PieceKind::Curve:
        case PieceKind::Bank:
            piece.angle = number(p, "angle", path, 0);
            // A missing angle reads as 0 and is refused here too, so a curve cannot be left
            // without a direction.
            if (piece.angle == 0 || std::fabs(piece.angle) > 360) fail(path + "/angle", "a curve turns by 1..360 degrees (+ right, - left)");
            piece.radius = positive(p, "radius", path, 30);
            // Keeps the road's inner edge at least 1 m from the centre of the turn: a 12 m wide
            // road needs a radius of 7 m or more.
            if (piece.radius < (piece.width > 0 ? piece.width : layoutWidth) / 2 + 1)
                fail(path + "/radius", "tighter than half the road's width");
            // The two kinds differ here only in the default: a Bank leans by 20 degrees, a Curve
            // stays flat unless it asks for a bank.
            piece.bank = number(p, "bank", path, piece.kind == PieceKind::Bank ? 20 : 0);
            if (std::fabs(piece.bank) > 60) fail(path + "/bank", "banks of more than 60 degrees cannot be driven");
            // The arc along the centre line, angle in radians times radius: 90 degrees at 30 m
            // gives about 47.1 m. Any "length" in the file is ignored for curves and loops.
            piece.length = std::fabs(glm::radians(piece.angle)) * piece.radius;
            break;
        case PieceKind::Loop:
            piece.radius = positive(p, "radius", path, 10);
            if (piece.radius < 5 || piece.radius > 40) fail(path + "/radius", "a loop's radius is 5..40 m");
            // The full circle, about 62.8 m at the default radius of 10 m.
            piece.length = 2 * glm::pi<float>() * piece.radius;
            break;
        default:
            piece.length = positive(p, "length", path, 0);
            break;
    }
    // These extras are read after the switch because their kinds also take the compulsory length
    // from its default branch.
    if (piece.kind == PieceKind::Tube) piece.radius = positive(p, "radius", path, 6);
    if (piece.kind == PieceKind::HalfPipe) piece.wallHeight = positive(p, "wallHeight", path, 4);
    if (piece.kind == PieceKind::Moving) piece.travel = vec3(p, "travel", path, Vec3(0, 0, 0));
    if (piece.kind == PieceKind::Moving || piece.kind == PieceKind::Tilting)
        piece.period = positive(p, "period", path, 4);
    if (piece.kind == PieceKind::Tilting) piece.tiltAngle = number(p, "tilt", path, 8);
    if (piece.kind == PieceKind::Planks) {
        // The cast drops the fraction before the range test, so 2.9 means 2 planks, and 0.9
        // becomes 0 and is refused.
        piece.planks = static_cast<int>(number(p, "planks", path, 2));
        if (piece.planks < 1 || piece.planks > 8) fail(path + "/planks", "1..8 planks");
        piece.plankWidth = positive(p, "plankWidth", path, 2.2f);
    }
    // Compares height with length, that is the mean slope: a 10 m ramp may rise or fall by at most
    // 10 m.
    if ((piece.kind == PieceKind::Kicker || piece.kind == PieceKind::Ramp) && std::fabs(piece.rise) > piece.length)
        fail(path + "/rise", "steeper than 45 degrees");
    return piece;
}

// Reads one item and checks what can be judged from the item alone. Whether it lies on the road is
// left to Parse, which knows the road's length.
TrackItem readItem(const json& it, const std::string& path) {
    if (!it.is_object()) fail(path, "expected an item object");
    checkKeys(it, path, {"kind", "s", "lateral", "height", "heading", "name", "count", "spacing", "size", "comment"});
    TrackItem item;
    item.jsonPath = path;
    const std::string kind = text(it, "kind", path);
    bool known = false;
    for (auto& [n, k] : kItemNames)
        if (kind == n) {
            item.kind = k;
            known = true;
        }
    if (!known) {
        std::string all;
        for (auto& [n, k] : kItemNames) all += (all.empty() ? "" : ", ") + std::string(n);
        fail(path + "/kind", "unknown item \"" + kind + "\" (one of: " + all + ")");
    }
    // Tested apart from the value, because the fallback of 0 would otherwise quietly put the item
    // at the car's start.
    if (!it.contains("s")) fail(path + "/s", "an item needs its distance s along the road");
    item.s = number(it, "s", path, 0);
    if (item.s < 0) fail(path + "/s", "must not be negative");
    item.lateral = number(it, "lateral", path, 0);
    item.height = number(it, "height", path, 0);
    item.heading = number(it, "heading", path, 0);
    item.name = text(it, "name", path);
    if (item.kind == ItemKind::Hazard && item.name.empty()) fail(path + "/name", "a hazard needs the name of its template");
    // A row of coins has 5 unless told otherwise; every other kind, a chain of gates included,
    // defaults to 1.
    item.count = static_cast<int>(number(it, "count", path, item.kind == ItemKind::Coins ? 5 : 1));
    if (item.count < 1 || item.count > 200) fail(path + "/count", "1..200");
    item.spacing = positive(it, "spacing", path, 10);
    item.size = vec3(it, "size", path, Vec3(30, 1.5f, 30));
    return item;
}
// How the level begins and what it shows besides the road: its intro, weather and cameras.
void readStaging(const json& doc, TrackLayout& l) {
    // An absent block leaves the layout's defaults: the plain countdown, no weather and no special
    // cameras.
    if (doc.contains("intro")) {
        const std::string name = text(doc, "intro", "");
        auto it = std::find_if(std::begin(kIntroNames), std::end(kIntroNames), [&](auto& e) { return name == e.first; });
        if (it == std::end(kIntroNames)) fail("/intro", "unknown intro \"" + name + "\" (expected countdown, short, garage)");
        l.intro = it->second;
    }
    if (doc.contains("weather")) {
        const json& w = doc["weather"];
        const std::string wp = "/weather";
        if (!w.is_object()) fail(wp, "expected {sky, rain, lightning, storm}");
        checkKeys(w, wp, {"sky", "rain", "lightning", "storm"});
        if (w.contains("sky")) {
            const std::string sky = text(w, "sky", wp);
            auto it = std::find_if(std::begin(kWeatherSkies), std::end(kWeatherSkies), [&](auto& e) { return sky == e.first; });
            if (it == std::end(kWeatherSkies)) fail(wp + "/sky", "unknown sky \"" + sky + "\" (expected day, storm, dusk)");
            // Stores the sky manager's slot, not the name from the file: "dusk" becomes "SkyBox3".
            // Without a sky the field stays empty and the theme's sky holds.
            l.weather.sky = it->second;
        }
        // An empty weather object is valid and asks for nothing, so any() stays false.
        l.weather.rain = flag(w, "rain", wp, false);
        l.weather.lightning = flag(w, "lightning", wp, false);
        l.weather.storm = flag(w, "storm", wp, false);
    }
    if (doc.contains("cameras")) {
        const json& c = doc["cameras"];
        if (!c.is_object()) fail("/cameras", "expected {flyIn, finishLookAt}");
        checkKeys(c, "/cameras", {"flyIn", "finishLookAt"});
        l.flyIn = flag(c, "flyIn", "/cameras", false);
        l.finishLookAt = flag(c, "finishLookAt", "/cameras", false);
    }
}

}  // namespace

const char* TrackLayout::KindName(PieceKind k) {
    for (auto& [n, kk] : kPieceNames)
        if (kk == k) return n;
    return "?";
}

// Reads the whole document in an order that matters: width before the pieces, the theme before the
// environment that overrides it, the run-up and pieces before anything placed by distance. The
// file name is kept for messages and used in the theme warning; thrown errors carry the JSON path
// alone.
TrackLayout TrackLayout::Parse(const json& doc, const std::string& file) {
    TrackLayout l;
    l.file = file;
    if (!doc.is_object()) fail("/", "a layout must be a JSON object");
    checkKeys(doc, "", {"comment", "width", "material", "difficulty", "railings", "runup", "start", "finish", "speed",
                        "environment", "theme", "seed", "intro", "weather", "cameras", "pieces", "items"});
    l.comment = text(doc, "comment", "");
    l.width = positive(doc, "width", "", 12);
    if (l.width > 400) fail("/width", "wider than 400 m");
    l.material = text(doc, "material", "", "Asphalt");
    l.difficulty = static_cast<int>(number(doc, "difficulty", "", 1));
    l.railings = flag(doc, "railings", "", false);
    l.runup = number(doc, "runup", "", 20);
    if (l.runup < 5) fail("/runup", "at least 5 m of road behind the start");
    l.cruiseSpeed = number(doc, "speed", "", 0);
    // The theme gives the sky, light, fog and ground; "environment" overrides any of them.
    const TrackTheme* theme = &TrackTheme::Default();
    if (doc.contains("theme")) {
        const std::string name = text(doc, "theme", "");
        // An unknown theme keeps the default and parsing goes on, since it changes the look and
        // not the road.
        if (const TrackTheme* t = TrackTheme::Find(name)) theme = t;
        else
            Log::Warning(file + ": /theme: unknown theme \"" + name + "\" (expected " + TrackTheme::Names() +
                         "); using " + theme->name);
    }
    l.theme = theme->name;
    const float seed = number(doc, "seed", "", 0);
    // Only whole numbers pass. The reader's limit of 100000 is well inside what a float holds
    // exactly, so the cast below loses nothing.
    if (seed < 0 || seed != std::floor(seed)) fail("/seed", "expected a whole number from 0");
    l.seed = static_cast<uint32_t>(seed);
    // Starts as a complete entry from the theme, so each override below replaces one value and the
    // rest stay consistent.
    json env = {{"type", "RenderEnvironment"}, {"skybox", theme->sky},
                {"ambientLight", json::array({theme->ambient.x, theme->ambient.y, theme->ambient.z})},
                {"fog", true}, {"fogStartDistance", theme->fogStart}, {"fogEndDistance", theme->fogEnd},
                {"fogColor", json::array({theme->fogColor.x, theme->fogColor.y, theme->fogColor.z, theme->fogColor.w})}};
    l.ground = theme->ground;
    if (doc.contains("environment")) {
        const json& e = doc["environment"];
        const std::string ep = "/environment";
        if (!e.is_object()) fail(ep, "expected {sky, ambient, fogStart, fogEnd, fogColor, ground}");
        checkKeys(e, ep, {"sky", "ambient", "fogStart", "fogEnd", "fogColor", "ground"});
        if (e.contains("sky")) env["skybox"] = text(e, "sky", ep);
        if (e.contains("ambient")) {
            const Vec3 a = vec3(e, "ambient", ep, Vec3(0));
            env["ambientLight"] = json::array({a.x, a.y, a.z});
        }
        // Either end of the fog may be given alone; the other comes from the theme and the pair is
        // checked together. With a theme whose fog starts at 80 m, for example, a fogEnd of 50 by
        // itself is refused.
        if (e.contains("fogStart") || e.contains("fogEnd")) {
            const float a = number(e, "fogStart", ep, theme->fogStart), b = number(e, "fogEnd", ep, theme->fogEnd);
            if (a < 0 || b <= a) fail(ep + "/fogEnd", "fog must end further away than it starts");
            env["fogStartDistance"] = a;
            env["fogEndDistance"] = b;
        }
        if (e.contains("fogColor")) {
            const Vec3 c = vec3(e, "fogColor", ep, Vec3(0));
            // The file gives three colour values; the fourth is fixed at 1.
            env["fogColor"] = json::array({c.x, c.y, c.z, 1});
        }
        l.ground = text(e, "ground", ep, l.ground);
    }
    // Shared and const, so copies of the layout point at one environment that nobody can change
    // through them.
    l.environment = std::make_shared<const json>(std::move(env));
    readStaging(doc, l);
    if (doc.contains("start")) {
        const json& s = doc["start"];
        if (!s.is_object()) fail("/start", "expected {position, heading}");
        checkKeys(s, "/start", {"position", "heading"});
        l.startPosition = vec3(s, "position", "/start", Vec3(0));
        l.startHeading = number(s, "heading", "/start", 0);
    }
    if (!doc.contains("pieces") || !doc["pieces"].is_array() || doc["pieces"].empty())
        fail("/pieces", "a layout needs an array of pieces");
    const json& ps = doc["pieces"];
    // Each piece gets its index in its path, which later messages reuse through jsonPath.
    for (size_t i = 0; i < ps.size(); ++i) l.pieces.push_back(readPiece(ps[i], "/pieces/" + std::to_string(i), l.width));
    for (size_t i = 0; i < l.pieces.size(); ++i) {
        // Checks the order of pieces, which readPiece cannot see. Two gaps in a row fail as well,
        // since the first is not followed by a landing.
        if (l.pieces[i].kind != PieceKind::Gap) continue;
        if (i == 0) fail(l.pieces[i].jsonPath, "a track cannot start with a gap");
        // The bounds test must come first: a gap at the very end has no next piece to look at.
        if (i + 1 >= l.pieces.size() || l.pieces[i + 1].kind != PieceKind::Landing)
            fail(l.pieces[i].jsonPath, "a gap must be followed by a landing piece");
    }
    // Measured from the back of the run-up, while the finish and the items count from the car's
    // start. That is why runup is added to them before comparing: with a run-up of 20 m and 100 m
    // of pieces, length is 120 and the finish may be at most 100.
    float length = l.runup;
    for (auto& p : l.pieces) length += p.length;
    l.finish = number(doc, "finish", "", -1);
    // -1 means no finish was given, so the key itself is tested; a 0 or negative finish written in
    // the file is refused.
    if (doc.contains("finish") && (l.finish <= 0 || l.finish + l.runup > length))
        fail("/finish", "the finish must lie on the road (0.." + std::to_string(static_cast<int>(length - l.runup)) + " m)");
    if (doc.contains("items")) {
        const json& its = doc["items"];
        if (!its.is_array()) fail("/items", "expected an array of items");
        for (size_t i = 0; i < its.size(); ++i) {
            TrackItem item = readItem(its[i], "/items/" + std::to_string(i));
            if (item.s + l.runup > length) fail(item.jsonPath + "/s", "beyond the end of the road");
            if (item.kind == ItemKind::Route) {
                // The bot's line stays on the road: the width of the piece the point lies on.
                float at = l.runup, width = l.width;
                // Walks the pieces until one starts beyond the point, keeping the width of the
                // last one passed. With a run-up of 20 m, then 30 m of road 12 m wide and 40 m
                // that is 8 m wide, a point at s = 35 lies at 55: the second piece starts at 50,
                // so the width is 8. A point exactly on a joint takes the later piece.
                for (const TrackPiece& p : l.pieces) {
                    if (item.s + l.runup < at) break;
                    width = p.width > 0 ? p.width : l.width;
                    at += p.length;
                }
                // Leaves 1 m to the road's edge: on a 12 m road the route may go 5 m to either
                // side.
                if (std::fabs(item.lateral) > width / 2 - 1)
                    fail(item.jsonPath + "/lateral", "the route leaves the road here (" +
                                                         std::to_string(static_cast<int>(width)) + " m wide)");
            }
            l.items.push_back(std::move(item));
        }
    }
    return l;
}

}  // namespace st
