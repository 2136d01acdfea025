#include "track/TrackIntro.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneLoader.h"
#include "track/TrackJson.h"
#include "track/TrackLayout.h"

namespace st {
using nlohmann::json;
namespace tj = trackjson;

namespace {
struct CameraSpot {
    const char* name;
    float ahead, side, height;
};
// The short intro looks at the car from down the road, from beside it, then from behind; the
// garage intro goes round the car in the garage and ends in front of it.
const CameraSpot kShortCameras[] = {{"IntroCamera1", 15, -6, 3}, {"IntroCamera2", 4, 7, 1.5f}, {"IntroCamera3", -8, 2, 5}};
const CameraSpot kGarageCameras[] = {
    {"IntroCamera1", 5, -3, 2.2f}, {"IntroCamera2", 3, 3.5f, 1.4f}, {"IntroCamera3", -4, -2, 3}, {"IntroCamera4", 4.5f, 0, 3.5f}};

constexpr float kCarBelowMiddle = 9;  // degrees

// Scene objects the weather components drive, shared by every level of a gameplay scene.
constexpr const char* kRain = "Weather/Rain";
constexpr const char* kFlicker = "Weather/Flicker";
constexpr const char* kStorm = "Weather/Storm";
constexpr const char* kRainOverlay = "Canvas/RainOverlay";
constexpr const char* kThunderUi = "Canvas/ThunderUi";
constexpr const char* kCountdownPanel = "Canvas/StartCountDownPanel";

json* child(json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Every time after the clip's first moment moves on by `by`: what the clip does at its start
// (the presenter switched off) stays, the rest waits.
void delayClip(json& clip, float by) {
    auto shift = [by](json& k) {
        if (k.contains("t") && k["t"].is_number() && k["t"].get<double>() > 0)
            k["t"] = std::round((k["t"].get<double>() + by) * 1000.0) / 1000.0;
    };
    if (clip.contains("tracks"))
        for (json& track : clip["tracks"])
            if (track.contains("keys"))
                for (json& k : track["keys"]) shift(k);
    if (clip.contains("events"))
        for (json& e : clip["events"]) shift(e);
}
}  // namespace

TrackIntro::TrackIntro(const TrackPath& path, std::function<bool(const std::string&)> exists)
    : path_(path), placer_(path, exists, [](const std::string&) { return std::string(); }), exists_(std::move(exists)) {}

TrackIntro::Piece TrackIntro::Template(const std::string& name) const {
    const std::string rel = std::string(kTemplateDir) + name + ".json";
    const std::string full = Assets::Root() + "/" + rel;
    std::string text, why;
    if (!Assets::ReadText(full, text, why))
        throw TrackLayoutError(rel + ": cannot read the intro template: " + why);
    json doc;
    try {
        doc = SceneBuilder::ParseText(text, rel);
    } catch (const SceneLoadError& e) {
        throw TrackLayoutError(e.what());
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1 ||
        !doc["objects"][0].is_object())
        throw TrackLayoutError(rel + ": /objects: an intro template holds exactly one object");
    return {doc["objects"][0], full};
}

TrackPose TrackIntro::IntroCamera(float ahead, float side, float height) const {
    const TrackFrame f = path_.At(path_.startS() + ahead);
    TrackPose p;
    p.position = f.position + f.right() * side + Vec3(0, height, 0);
    // Every view is of the car where it waits, whichever way this road runs: the car a little
    // under the middle of the screen, below the count's numbers.
    const Vec3 d = path_.At(path_.startS()).position + Vec3(0, 0.8f, 0) - p.position;
    p.heading = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))) - kCarBelowMiddle;
    p.rotation = EulerToQuat(Vec3(pitch, p.heading, 0));
    return p;
}

TrackIntro::Piece TrackIntro::Countdown(float at) const {
    Piece p = Template("Countdown");
    if (p.entry.contains("components"))
        for (json& c : p.entry["components"])
            if (c.value("type", "") == "Animation" && c.contains("clip")) delayClip(c["clip"], at);
    return p;
}

TrackIntro::Piece TrackIntro::Intro() const {
    const IntroKind kind = path_.layout().intro;
    if (kind != IntroKind::Short && kind != IntroKind::Garage) return {};
    Piece p = Template(kind == IntroKind::Short ? "ShortIntro" : "GarageIntro");
    // The set stands where the car starts; the cameras along this road, in the set's frame.
    const TrackPose start = placer_.At(path_.startS());
    tj::Pose(p.entry, start.position, start.rotation);
    const Quat inv = glm::inverse(start.rotation);
    auto place = [&](const CameraSpot& c) {
        json* cam = child(p.entry, c.name);
        if (!cam) throw TrackLayoutError(p.file + ": the intro has no camera \"" + c.name + "\"");
        const TrackPose w = IntroCamera(c.ahead, c.side, c.height);
        tj::Pose(*cam, inv * (w.position - start.position), inv * w.rotation);
    };
    if (kind == IntroKind::Short)
        for (const CameraSpot& c : kShortCameras) place(c);
    else
        for (const CameraSpot& c : kGarageCameras) place(c);
    return p;
}

json TrackIntro::FlyIn() const {
    // The first jump, or halfway along a road without one.
    float jump = path_.length() / 2;
    const auto& pieces = path_.layout().pieces;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].kind == PieceKind::Gap) {
            jump = path_.span(static_cast<int>(i)).s0;
            break;
        }
    const TrackFrame j = path_.At(jump);
    const float h = glm::radians(j.heading());
    const Vec3 fwd(std::sin(h), 0, std::cos(h)), right(std::cos(h), 0, -std::sin(h));
    // Off to the side, a little back and well up, watching the take-off.
    const Vec3 cam = j.position + right * (j.width / 2 + 14) - fwd * 6.0f + Vec3(0, 9, 0);
    const Vec3 d = j.position - cam;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z)));
    json camera = tj::Node("FlyInCamera", json::array({{{"type", "Camera"}, {"fieldOfView", 40}, {"nearClipPlane", 0.3},
                                                        {"farClipPlane", 400}}}));
    tj::Pose(camera, cam, EulerToQuat(Vec3(pitch, yaw, 0)));
    // Across the road 45 m before the jump.
    const TrackPose at = placer_.At(std::max(0.0f, jump - 45), 0, 3);
    json trigger = tj::Node("FlyInTrigger", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 1, 1}}},
                                                         {{"type", "CinematicCamera"}, {"Camera", "./FlyInCamera"}}}));
    tj::Pose(trigger, at.position, at.rotation);
    tj::Scale(trigger, Vec3(path_.At(jump - 45).width + 4, 6, 2));
    return tj::Node("FlyIn", json::array(), json::array({camera, trigger}));
}

json TrackIntro::Weather() const {
    const TrackWeather& w = path_.layout().weather;
    const std::string& file = path_.layout().file;
    json comps = json::array();
    // Weather needs its effects in the scene; a scene without them gets the level without it.
    auto have = [&](const char* what, std::initializer_list<const char*> paths) {
        for (const char* p : paths)
            if (!exists_(p)) {
                Log::Error(file + ": /weather/" + what + ": the scene has no \"" + p + "\"; this level runs without its " +
                           what);
                return false;
            }
        return true;
    };
    if (!w.sky.empty()) comps.push_back({{"type", "Enviorment"}, {"_currentSkyBox", w.sky}});
    if (w.rain && have("rain", {kRain, kFlicker, kRainOverlay}))
        comps.push_back({{"type", "rainonoff"}, {"rain", kRain}, {"rainframeuiimage", kRainOverlay},
                         {"lightonoffeffect", {{"path", kFlicker}, {"component", "Animation"}}}});
    if (w.lightning && have("lightning", {kThunderUi})) comps.push_back({{"type", "thunderonoff"}, {"thunderui", kThunderUi}});
    if (w.storm && have("storm", {kRain, kStorm}))
        comps.push_back({{"type", "rainandthunderstorm"}, {"rain", kRain}, {"thunderstorm", kStorm}});
    if (comps.empty()) return nullptr;
    return tj::Node("Weather", std::move(comps));
}

std::vector<TrackIntro::Piece> TrackIntro::Pieces(float countdownDelay) const {
    const TrackLayout& l = path_.layout();
    std::vector<Piece> out;
    // A scene without the gameplay interface (a test strip, a benchmark) gets the road alone.
    if (!exists_(kCountdownPanel)) return out;
    if (json w = Weather(); !w.is_null()) out.push_back({std::move(w), ""});
    if (l.flyIn) out.push_back({FlyIn(), ""});
    switch (l.intro) {
        case IntroKind::Countdown: out.push_back(Countdown(countdownDelay)); break;
        case IntroKind::Short: out.push_back(Intro()); break;  // it counts down itself
        case IntroKind::Garage:
            out.push_back(Intro());
            out.push_back(Countdown(kGarageSeconds + countdownDelay));
            break;
    }
    return out;
}

}  // namespace st
