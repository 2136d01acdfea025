#include "race/RaceCourse.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/data/TemplateSet.h"
#include "platform/data/TypeRegistry.h"
#include "platform/motion/WaypointMover.h"
#include "track/TrackCentreLine.h"
#include "race/carprize.h"
#include "track/TrackJson.h"

namespace st {
using nlohmann::json;
namespace tj = trackjson;

ST_COMPONENT(RaceCourse) {
    t.Field("opponent", &RaceCourse::opponent);
    t.Field("opponentSpeed", &RaceCourse::opponentSpeed);
    t.Field("opponentLane", &RaceCourse::opponentLane);
    t.Field("startLine", &RaceCourse::startLine);
    t.Field("markerSpacing", &RaceCourse::markerSpacing);
    t.Field("oneui", &RaceCourse::oneui);
    t.Field("twoui", &RaceCourse::twoui);
    t.Field("allones", &RaceCourse::allones);
    t.Field("alltwos", &RaceCourse::alltwos);
    t.Field("resultLabels", &RaceCourse::resultLabels);
    t.Field("resultHides", &RaceCourse::resultHides);
    t.Field("trafficCars", &RaceCourse::trafficCars);
    t.Field("prizeAt", &RaceCourse::prizeAt);
    t.Field("prizeCar", &RaceCourse::prizeCar);
    t.Field("newcarpannel", &RaceCourse::newcarpannel);
    t.Field("carimageyellow", &RaceCourse::carimageyellow);
    t.Field("carimageblue", &RaceCourse::carimageblue);
    t.Field("carimagesuv", &RaceCourse::carimagesuv);
    t.Field("carimagevintage", &RaceCourse::carimagevintage);
    t.Field("gameplayui", &RaceCourse::gameplayui);
    t.Method("selectbtn", &RaceCourse::selectbtn);
    t.Method("crossbtn", &RaceCourse::crossbtn);
}

namespace {
constexpr float kStep = 2;  // metres between the points the course is planned on
constexpr float kPullAway = 3.5f;  // m/s² a player's car gathers speed with from the start
constexpr float kBadgeGap = 40;    // metres at least between two badge markers
// How far up the road a traffic car rolls at the race start: more than the start flag's five
// seconds at 20 m/s, so it is stopped by its second slow zone, not carried through it.
constexpr float kRollIn = 130;

Vec3 rightOf(const TrackCentreLine::Sample& p) { return glm::normalize(glm::cross(p.up, p.forward)); }
float headingDeg(const Vec3& f) { return glm::degrees(std::atan2(f.x, f.z)); }
json refOrNull(const Ref<GameObject>& g) { return g ? json(g->path()) : json(nullptr); }
json refs(const std::vector<Ref<GameObject>>& list) {
    json out = json::array();
    for (const auto& g : list) out.push_back(refOrNull(g));
    return out;
}

// A trigger box lying along the road between s0 and s1 (centre line distances), shifted
// `lateral` metres to the right.
json Strip(const TrackCentreLine& line, const std::string& name, float s0, float s1, float lateral, float width,
           float height, json component) {
    const auto a = line.At(s0), b = line.At(s1), m = line.At((s0 + s1) / 2);
    Vec3 along = b.position - a.position;
    const float len = std::max(1.0f, glm::length(along));
    along = len > 1e-3f ? along / len : m.forward;
    const Vec3 right = glm::normalize(glm::cross(m.up, along));
    const Vec3 up = glm::cross(along, right);
    const Vec3 centre = (a.position + b.position) / 2.0f + right * lateral + up * (height / 2 - 0.5f);
    return tj::Volume(name, centre, tj::Basis(right, up, along), Vec3(width, height, len), std::move(component));
}
}  // namespace

void RaceCourse::Start() {
    const TrackCentreLine* line = gameObject().GetComponent<TrackCentreLine>();
    if (!line || line->samples.empty() || !opponent) {
        Log::Error("RaceCourse on \"" + gameObject().path() + "\": needs the level's centre line and an opponent");
        return;
    }
    auto set = std::make_shared<TemplateSet>();
    (*set)["Race"] = TemplateSource{"Race", Course(*line), gameObject().path(), "(the race course)"};
    auto data = std::make_shared<PrefabData>();
    data->set = set;
    data->source = &set->at("Race");
    Prefab prefab;
    prefab.data = data;
    if (!Instantiate(prefab, &transform())) {
        Log::Error("RaceCourse on \"" + gameObject().path() + "\": the race course could not be built");
        return;
    }
    built_ = true;
}

namespace {
carprize* prizeOf(Transform& root) {
    Transform* t = root.Find("Race/Prize");
    return t ? t->gameObject().GetComponent<carprize>() : nullptr;
}
}  // namespace

void RaceCourse::selectbtn() {
    if (carprize* p = prizeOf(transform())) p->selectbtn();
}

void RaceCourse::crossbtn() {
    if (carprize* p = prizeOf(transform())) p->crossbtn();
}

json RaceCourse::Course(const TrackCentreLine& line) {
    const float s0 = line.startS, s1 = line.finishS;
    const std::string opp = opponent->gameObject().path();
    const json mover = {{"path", opp}, {"component", "WaypointMover"}};
    json children = json::array();

    // The opponent's path: its lane from the start to beyond the finish line.
    opponent->points.clear();
    for (float s = s0; s <= s1 + 40; s += kStep) {
        const auto p = line.At(std::min(s, line.length()));
        opponent->points.push_back(transform().TransformPoint(p.position + rightOf(p) * opponentLane));
    }
    opponent->speed = opponentSpeed;
    opponent->transform().SetPosition(opponent->points.front());
    opponent->transform().SetRotation(transform().rotation() * tj::Yaw(headingDeg(line.At(s0).forward)));

    const float road = line.At(s0).width + 6;
    children.push_back(Strip(line, "StartLine", s0 + startLine - 1, s0 + startLine + 1, 0, road, 6,
                             {{"type", "startai"}, {"aicarscript", mover}}));
    json finish = Strip(line, "FinishLine", s1 - 1, s1 + 1, 0, road + 4, 8, {{"type", "stopaicar"}, {"aicarscript", mover}});
    finish["components"].push_back({{"type", "RaceResult"},
                                    {"startLine", "./StartLine"},
                                    {"labels", refs(resultLabels)},
                                    {"hides", refs(resultHides)}});
    children.push_back(std::move(finish));

    // Turn zones: each quarter turn of the heading between the quarter's first and last
    // quarter, so half the turn comes as the opponent enters and half as it leaves.
    int zone = 0;
    float ref0 = headingDeg(line.At(s0).forward), quarterFrom = s0, prev = ref0, unwrapped = ref0;
    for (float s = s0 + kStep; s <= s1; s += kStep) {
        float h = headingDeg(line.At(s).forward);
        float d = h - prev;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        prev = h;
        unwrapped += d;
        const float turned = unwrapped - ref0;
        if (std::fabs(turned) < 4) quarterFrom = s;  // still straight: the quarter starts later
        if (std::fabs(turned) >= 90) {
            const float a = quarterFrom + (s - quarterFrom) * 0.25f, b = quarterFrom + (s - quarterFrom) * 0.75f;
            const char* type = turned > 0 ? "turnright" : "turnleft";
            children.push_back(Strip(line, std::string("Turn") + std::to_string(zone++), a, b, opponentLane, 12, 8,
                                     {{"type", type}, {"aicar", opp}}));
            ref0 += turned > 0 ? 90 : -90;
            quarterFrom = s;
        }
    }
    // Climbs: nose up from the foot to the top of each rise of the road.
    float climbFrom = -1;
    for (float s = s0; s <= s1; s += kStep) {
        const bool up = line.At(s).forward.y > std::sin(glm::radians(6.0f)) && !line.At(s).gap;
        if (up && climbFrom < 0) climbFrom = s;
        if (!up && climbFrom >= 0) {
            if (s - climbFrom >= 6)
                children.push_back(Strip(line, "Slope" + std::to_string(zone++), climbFrom, s, opponentLane, 10, 10,
                                         {{"type", "turnupwardanddowmward"}, {"aicar", opp}}));
            climbFrom = -1;
        }
    }

    // Where a player driving the road's speeds would be against the opponent: seconds at s,
    // pulling away from rest at the start.
    std::vector<float> player;  // per kStep from s0
    float t = 0, v = 0;
    for (float s = s0; s <= s1; s += kStep) {
        player.push_back(t);
        const float kmh = line.At(s).speed > 0 ? std::min(line.At(s).speed, line.cruise) : line.cruise;
        const float cap = std::max(5.0f, kmh / 3.6f * 0.9f);
        const float reach = std::sqrt(v * v + 2 * kPullAway * kStep);
        const float next = std::min(cap, reach);
        t += kStep / std::max(1.0f, (v + next) / 2);
        v = next;
    }
    const auto playerAt = [&](float s) { return player[std::min(player.size() - 1, static_cast<size_t>((s - s0) / kStep))]; };
    const float released = playerAt(s0 + startLine);
    const auto ahead = [&](float s) { return playerAt(s) < released + (s - s0) / std::max(1.0f, opponentSpeed); };
    // A chain of one-shot markers, each arming the next one.
    const auto chain = [&](const std::string& group, const std::string& prefix, const std::vector<float>& at,
                           bool badges) {
        json markers = json::array();
        for (size_t i = 0; i < at.size(); ++i) {
            const float s = at[i];
            const json arm = i + 1 < at.size() ? json("./" + group + "/" + prefix + std::to_string(i + 1)) : json(nullptr);
            json c;
            if (badges) {
                c = {{"type", ahead(s) ? "Firstcarpositionscript" : "secondcarpositionscript"}, {"collidersecond", arm},
                     {"allones", refs(allones)}, {"alltwos", refs(alltwos)}};
            } else {
                c = ahead(s) ? json{{"type", "playerpositiononracefirst"}, {"collidersecond", arm}}
                             : json{{"type", "playerpositiononracesecond"}, {"colliderfirst", arm}};
                c["oneui"] = refOrNull(oneui);
                c["twoui"] = refOrNull(twoui);
            }
            json m = Strip(line, prefix + std::to_string(i), s - 1, s + 1, 0, road, 6, c);
            if (i > 0) m["active"] = false;
            markers.push_back(m);
        }
        children.push_back(tj::Node(group, json::array(), markers));
    };
    // The flashing indicator tells the place every markerSpacing metres.
    std::vector<float> flashes;
    for (float s = s0 + 60; s < s1 - 30; s += markerSpacing) flashes.push_back(s);
    chain("Markers", "M", flashes, false);
    // The car badge is set just past the start line and changes where the order does, so its
    // first and second markers come in turns.
    if (!allones.empty() || !alltwos.empty()) {
        std::vector<float> badges;
        const float first = s0 + startLine + 12;
        badges.push_back(first);
        for (float s = first + kStep; s < s1 - 10; s += kStep)
            if (ahead(s) != ahead(badges.back()) && s - badges.back() >= kBadgeGap) badges.push_back(s);
        chain("Badges", "B", badges, true);
    }

    // Traffic in the left lane, going the racers' way. Each car waits parked in a slow zone;
    // the race start (its flag sets every traffic car going at 20 for five seconds) takes it
    // up the road into a second slow zone farther on, where it stops again, until the player
    // passes its back trigger 60 m before it: that brings out the front trigger, which sets it
    // off at 30, and it cruises on at 20 once out of the zone, so the racers catch it up.
    json traffic = json::array();
    for (int k = 0; k < trafficCars; ++k) {
        const float at = s0 + (s1 - s0) * (k + 1) / (trafficCars + 1);
        const float parked = std::max(s0 + 20, at - kRollIn);
        const std::string name = "Traffic" + std::to_string(k);
        const std::string me = "./Traffic/" + name;
        json path = json::array();
        int w = 0;
        for (float s = parked + 12; s <= std::min(s1 + 60, line.length()); s += 12) {
            const auto p = line.At(s);
            json n = tj::Node("W" + std::to_string(w++));
            tj::Pose(n, p.position - rightOf(p) * 3.5f + p.up * 0.6f, Quat(1, 0, 0, 0));
            path.push_back(n);
        }
        const auto p = line.At(parked);
        const Vec3 right = rightOf(p);
        json car = tj::Node(name,
                            json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                         {{"type", "BoxCollider"}, {"size", tj::Vec(Vec3(1.8f, 1.2f, 4))}},
                                         {{"type", "TrafficController"},
                                          {"PathGroup", me + "Path"},
                                          {"layer", ~(1 << 2)},
                                          {"sensorOrigin", tj::Vec(Vec3(0))},
                                          {"LeftRaycastPosition", me + "/LeftRay"},
                                          {"RightRaycastPosition", me + "/RightRay"},
                                          {"brakeLights", json::array({me + "/BrakeLights"})},
                                          {"useBrakeLights", true}}}));
        car["tag"] = "traffic";
        tj::Pose(car, p.position - right * 3.5f + p.up * 0.6f, tj::Basis(right, p.up, p.forward));
        json kids = json::array();
        kids.push_back(tj::Box("Body", Vec3(0, 0.1f, 0), Quat(1, 0, 0, 0), Vec3(1.8f, 1.0f, 4),
                               json{{"color", {0.95, 0.8, 0.1, 1}}, {"glossiness", 0.6}}));
        kids.push_back(tj::Box("Cabin", Vec3(0, 0.85f, -0.3f), Quat(1, 0, 0, 0), Vec3(1.5f, 0.5f, 1.8f), "Glass"));
        for (auto& k2 : kids) {  // the body's own box stands for all: no extra colliders
            auto& comps = k2["components"];
            for (size_t c = 0; c < comps.size(); ++c)
                if (comps[c]["type"] == "BoxCollider") comps.erase(c--);
        }
        json lights = tj::Box("BrakeLights", Vec3(0, 0.3f, -2.02f), Quat(1, 0, 0, 0), Vec3(1.5f, 0.2f, 0.06f),
                              json{{"color", {1, 0.05, 0.05, 1}}});
        lights["components"].erase(1);
        lights["active"] = false;
        kids.push_back(lights);
        json left = tj::Node("LeftRay"), rightRay = tj::Node("RightRay");
        tj::Pose(left, Vec3(-0.7f, 0, 2.1f), Quat(1, 0, 0, 0));
        tj::Pose(rightRay, Vec3(0.7f, 0, 2.1f), Quat(1, 0, 0, 0));
        kids.push_back(left);
        kids.push_back(rightRay);
        car["children"] = kids;
        traffic.push_back(car);
        traffic.push_back(tj::Node(name + "Path", json::array(), path));
        for (const auto& [zone, from] : {std::pair<const char*, float>{"Parking", parked}, {"Stop", at}}) {
            json slow = Strip(line, name + zone, from - 4, from + 4, -3.5f, 4, 4, nullptr);
            slow["tag"] = "slowspeed";
            traffic.push_back(slow);
        }
        // Passing the back trigger brings out the front one, whose first frame sets the car off.
        traffic.push_back(Strip(line, name + "Back", at - 62, at - 58, 0, road, 6,
                                {{"type", "backtrigger"}, {"ai", {{"path", me}, {"component", "TrafficController"}}},
                                 {"fronttrigger", me + "Front"}}));
        json front = Strip(line, name + "Front", at + 200, at + 204, 0, road, 6,
                           {{"type", "fronttriggerai"}, {"ai", {{"path", me}, {"component", "TrafficController"}}},
                            {"backtrigger", me + "Back"}});
        front["active"] = false;
        traffic.push_back(front);
    }
    children.push_back(tj::Node("Traffic", json::array(), traffic));

    if (prizeAt >= 0) {
        json c = {{"type", "carprize"}, {"carvalue", prizeCar}};
        c["newcarpannel"] = refOrNull(newcarpannel);
        c["carimageyellow"] = refOrNull(carimageyellow);
        c["carimageblue"] = refOrNull(carimageblue);
        c["carimagesuv"] = refOrNull(carimagesuv);
        c["carimagevintage"] = refOrNull(carimagevintage);
        c["gameplayui"] = refOrNull(gameplayui);
        // On the left edge of the road, off the racing line: the player goes for it on purpose.
        json prize = Strip(line, "Prize", s0 + prizeAt - 1, s0 + prizeAt + 1, -4.6f, 3, 4, c);
        json gift = tj::Box("Gift", Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0), Vec3(1.4f, 1.4f, 1.4f),
                            json{{"color", {1, 0.8, 0.15, 1}}, {"glossiness", 0.9}});
        gift["components"].erase(1);  // no collider: the volume is the prize
        gift["components"].push_back({{"type", "ballonrotation"}, {"speed", 1.5}});
        prize["children"] = json::array({gift});
        children.push_back(prize);
    }
    return tj::Node("Race", json::array(), children);
}

}  // namespace st
