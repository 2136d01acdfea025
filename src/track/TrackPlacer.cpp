/*
 * Turns the layout's items into JSON scene nodes and works out the poses of the start, the finish
 * line and the finish scene. Positions come from At, which samples the path at a distance s and
 * steps aside and up from there. Items hands each layout entry to Item, which returns one node, an
 * array of siblings or null, and gathers the results under one parent. The finish scene is
 * computed in world space, then Local makes it relative to the finish point. Placed things refer
 * to one another by path, so names and paths must change together.
 */
#include "track/TrackPlacer.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "track/TrackJson.h"
#include "track/TrackLayout.h"

namespace st {
using nlohmann::json;
namespace tj = trackjson;

namespace {
const json kGold = json::array({1, 0.85, 0.15, 1});
const json kRefillMaterial = {{"shader", "Unlit"}, {"color", {0.2, 0.7, 1, 1}}};
const json kFlashMaterial = {{"shader", "Unlit"}, {"color", {1, 1, 0.85, 1}}};
const json kBallMaterial = {{"color", {0.95, 0.95, 0.95, 1}}, {"glossiness", 0.6}};
constexpr const char* kHud = "Canvas/GamePlayPanel";
constexpr float kCarPastLine = 6;
const Vec3 kCameraSpot(-8, 4, 20);

json mesh(const std::string& name, const char* m, const json& material, Vec3 pos, Vec3 scale, Quat rot = Quat(1, 0, 0, 0)) {
    json o = tj::Node(name, json::array({{{"type", "MeshRenderer"}, {"mesh", m}, {"material", material}}}));
    tj::Pose(o, pos, rot);
    tj::Scale(o, scale);
    return o;
}

// Yaw turns +z toward the target in plan, then pitch tips it about the turned x axis. A positive
// turn about x lowers +z, hence the minus on d.y: from (0, 4, 0) to (0, 0, 4) gives yaw 0 and
// pitch atan2(4, 4), 45 degrees down.
Quat aim(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float yaw = std::atan2(d.x, d.z);
    const float pitch = std::atan2(-d.y, std::hypot(d.x, d.z));
    return glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
}
}  // namespace

// The path is kept by reference, so it has to outlive the placer, and so does the layout the path
// points to.
TrackPlacer::TrackPlacer(const TrackPath& path, std::function<bool(const std::string&)> exists,
                         std::function<std::string(const std::string&)> hazardFile)
    : path_(path), exists_(std::move(exists)), hazardFile_(std::move(hazardFile)) {}

// The sideways step follows the road's own right, so on a bank a thing off the centre line still
// sits on the slanted surface, while height is added straight up. The path clamps s, so a value
// beyond either end gives that end's pose.
TrackPose TrackPlacer::At(float s, float lateral, float height, float heading) const {
    const TrackFrame f = path_.At(s);
    TrackPose p;
    p.heading = f.heading() + heading;
    // Things stand upright on a banked road too; only loops and pipes lean them.
    p.position = f.position + f.right() * lateral + Vec3(0, 1, 0) * height;
    p.rotation = tj::Yaw(p.heading);
    return p;
}

TrackPose TrackPlacer::FinishPoint() const { return At(path_.finishS()); }

// Undoes the finish point's pose, so a child placed under that point with the result lands back at
// the world pose. With the finish at (0, 0, 100) heading 90, a thing at (6, 0, 100) becomes (0, 0,
// 6), 6 m past the line.
TrackPose TrackPlacer::Local(const TrackPose& world) const {
    const TrackPose fp = FinishPoint();
    const Quat inv = glm::inverse(fp.rotation);
    TrackPose l;
    l.position = inv * (world.position - fp.position);
    l.rotation = inv * world.rotation;
    l.heading = world.heading - fp.heading;
    return l;
}

TrackPose TrackPlacer::CarSpot(float parkedHeight) const {
    // On a short run-out the car is pulled back so that 3 m of road stay ahead of it: finish at
    // 200 and length 207 give min(206, 204) = 204. CameraWorld repeats this formula and must
    // follow any change.
    const float s = std::min(path_.finishS() + kCarPastLine, path_.length() - 3);
    TrackPose w = At(s, 0, parkedHeight);
    const TrackFrame f = path_.At(s);
    // At gives a level pose, so the road's slope is added here. The clamp keeps asin from giving
    // NaN when rounding pushes forward.y past 1, and the angle is negated below because a positive
    // turn about x lowers the nose.
    const float slope = std::asin(std::clamp(f.forward.y, -1.0f, 1.0f));
    w.rotation = tj::Yaw(w.heading) * glm::angleAxis(-slope, Vec3(1, 0, 0));
    return Local(w);
}

TrackPose TrackPlacer::DancerSpot() const {
    const float s = std::min(path_.finishS() + kCarPastLine + 1.5f, path_.length());
    TrackPose w = At(s, 2.8f);
    const TrackPose cam = CameraWorld();
    const Vec3 d = cam.position - w.position;
    w.heading = glm::degrees(std::atan2(d.x, d.z));
    w.rotation = tj::Yaw(w.heading);
    return Local(w);
}

// Stays in world space because DancerSpot turns the dancer toward it. The dancer's place is worked
// out again here, since calling DancerSpot would call back into this method.
TrackPose TrackPlacer::CameraWorld() const {
    const TrackPose fp = FinishPoint();
    TrackPose cam;
    cam.position = fp.position + fp.rotation * kCameraSpot;
    const float s = std::min(path_.finishS() + kCarPastLine, path_.length() - 3);
    const Vec3 car = At(s).position;
    const Vec3 dancer = At(std::min(path_.finishS() + kCarPastLine + 1.5f, path_.length()), 2.8f).position;
    cam.rotation = aim(cam.position, (car + dancer) * 0.5f + Vec3(0, 1, 0));
    return cam;
}

TrackPose TrackPlacer::CameraSpot() const { return Local(CameraWorld()); }

TrackPose TrackPlacer::FinishCamera() const {
    const TrackPose fp = FinishPoint();
    TrackPose cam;
    // 14 m before the line, 8 m up and tipped 25 degrees down: on a level road the middle of the
    // view meets the surface 8 / tan(25), about 17 m ahead, so some 3 m past the line.
    cam.position = fp.position + fp.rotation * Vec3(0, 8, -14);
    cam.rotation = fp.rotation * glm::angleAxis(glm::radians(25.0f), Vec3(1, 0, 0));
    return cam;
}

TrackPose TrackPlacer::StartPoint() const { return At(path_.startS(), 0, 0.6f); }

json TrackPlacer::FinishVolume() const {
    const TrackPose fp = FinishPoint();
    const float w = path_.At(path_.finishS()).width;
    return tj::Volume("Finish", fp.position + Vec3(0, 3, 0), fp.rotation, Vec3(w + 4, 6, 3), json{{"type", "LevelClear"}});
}

json TrackPlacer::Items(const std::string& root) const {
    json kids = json::array();
    const auto& items = path_.layout().items;
    for (size_t i = 0; i < items.size(); ++i) {
        json o = Item(items[i], static_cast<int>(i), root);
        // A row of coins or gates comes back as an array and is flattened, so its members become
        // direct children of Items, as the paths built in Item expect. Null places nothing, but
        // the index still counts it, so numbers stay positions in the layout's list.
        if (o.is_array())
            for (auto& x : o) kids.push_back(std::move(x));
        else if (!o.is_null())
            kids.push_back(std::move(o));
    }
    return tj::Node("Items", json::array(), std::move(kids));
}

json TrackPlacer::Item(const TrackItem& it, int index, const std::string& root) const {
    // Item distances count from the start, path distances from the back of the run-up: with a
    // run-up of 20, an item at 30 lies at s = 50.
    const float s = path_.startS() + it.s;
    const std::string id = std::to_string(index);
    const std::string here = root + "/Items/";
    // The layout may name what it places (hazards name their template instead).
    auto named = [&](const std::string& fallback) {
        return it.kind != ItemKind::Hazard && !it.name.empty() ? it.name : fallback + id;
    };
    const float w = path_.At(s).width;
    auto coin = [&](const std::string& name, float at) {
        const TrackPose p = At(at, it.lateral, it.height + 1.1f);
        // The trigger sits on the parent and the disc is a child, so flattening and turning the
        // disc leave the 1.3 radius alone. The quarter turn about x stands the disc on edge, its
        // flat faces along the road.
        json c = tj::Node(name, json::array({{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.3}},
                                             {{"type", "Coin"}}}),
                          json::array({mesh("Disc", "Cylinder", "Coin", Vec3(0), Vec3(1.1f, 0.12f, 1.1f),
                                            glm::angleAxis(glm::half_pi<float>(), Vec3(1, 0, 0)))}));
        tj::Pose(c, p.position, p.rotation);
        c["tag"] = "coin";
        return c;
    };
    switch (it.kind) {
        case ItemKind::Coin:
            return coin(named("Coin"), s);
        case ItemKind::Coins: {
            json row = json::array();
            for (int k = 0; k < it.count; ++k) {
                const float at = s + k * it.spacing;
                // Low coins are left out where there is no road under them; from a height of 1
                // they stay. k counts the skipped ones too, so five coins with the third over a
                // gap end in 0, 1, 3 and 4.
                if (path_.InGap(at) && it.height < 1) continue;
                row.push_back(coin(named("Coin") + "_" + std::to_string(k), at));
            }
            return row;
        }
        case ItemKind::Refill: {
            const TrackPose p = At(s, it.lateral, it.height + 1.0f, it.heading);
            json r = tj::Node(named("NitroRefill"),
                              json::array({{{"type", "CapsuleCollider"}, {"isTrigger", true}, {"radius", 0.5}, {"height", 2}, {"direction", 1}},
                                           {{"type", "MeshRenderer"}, {"mesh", "Capsule"}, {"material", kRefillMaterial}}}));
            // The capsule stands along y, so the quarter turn about z lays it across the road. Its
            // y scale then sets the sideways reach, 3.6 on a 12 m road.
            tj::Pose(r, p.position, p.rotation * glm::angleAxis(glm::half_pi<float>(), Vec3(0, 0, 1)));
            tj::Scale(r, Vec3(1.6f, w * 0.3f, 1.6f));
            r["tag"] = "refill";
            return r;
        }
        case ItemKind::SpeedCamera: {
            const TrackPose p = At(s, 0, it.height, it.heading);
            const float x = w / 2 + 1.5f;
            json o = tj::Volume(named("SpeedCamera"), p.position, p.rotation, Vec3(w + 2, 4, 2), json{{"type", "SpeedCamera"}});
            // Relies on tj::Volume putting the collider first. Lifting the collider's centre by
            // half its 4 m height, not the node itself, keeps the node's origin on the road, where
            // the children's heights start.
            o["components"][0]["center"] = tj::Vec(Vec3(0, 2, 0));
            json flash = mesh("Flash", "Box", kFlashMaterial, Vec3(x, 4.3f, -0.3f), Vec3(0.5f, 0.35f, 0.1f));
            flash["active"] = false;
            o["children"] = json::array({flash, mesh("Post", "Box", "Concrete", Vec3(x, 2, 0), Vec3(0.25f, 4, 0.25f)),
                                         mesh("Housing", "Box", "Kerb", Vec3(x, 4.3f, 0.1f), Vec3(0.6f, 0.45f, 0.7f))});
            return o;
        }
        case ItemKind::CheckPoint: {
            const TrackPose p = At(s, 0, it.height);
            const std::string name = named("CheckPoint");
            json cp = {{"type", "CheckPoint"}, {"checkpoint", {{"path", here + name}, {"component", "AudioSource"}}}};
            if (exists_("CheckpointEffect")) cp["CheckPointEffect"] = "CheckpointEffect";
            json o = tj::Node(name, json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", tj::Vec(Vec3(w + 4, 6, 2))},
                                                  {"center", tj::Vec(Vec3(0, 3, 0))}},
                                                 cp,
                                                 {{"type", "AudioSource"}, {"clip", "audio/whoosh.wav"}, {"playOnAwake", false}}}));
            json arch = tj::Node("Arch", json::array(),
                                 json::array({mesh("LeftPost", "Box", "Kerb", Vec3(-w / 2 - 1, 3, 0), Vec3(0.5f, 6, 0.5f)),
                                              mesh("RightPost", "Box", "Kerb", Vec3(w / 2 + 1, 3, 0), Vec3(0.5f, 6, 0.5f)),
                                              mesh("Banner", "Box", "Checker", Vec3(0, 6, 0), Vec3(w + 2.5f, 1, 0.3f))}));
            json revive = tj::Node("RevivePoint");
            // A local pose 4 m past the arch. The trigger is 2 m deep and ends 1 m past it, so the
            // revive point lies clear of it.
            tj::Pose(revive, Vec3(0, 0.6f, 4), Quat(1, 0, 0, 0));
            o["children"] = json::array({arch, revive});
            tj::Pose(o, p.position, p.rotation);
            return o;
        }
        case ItemKind::Route:  // the bot's line only (the centre line carries it)
            return nullptr;
        case ItemKind::Tutorial:
            // The scene holds the tutorial volume (its panel's buttons name it); the builder
            // only moves it to its place.
            return nullptr;
        case ItemKind::Gates: {
            json gates = json::array();
            json paths = json::array();
            // Collected before the gates are built because each gate's component carries the full
            // list, later gates included. Item 4 with root R and two gates gives R/Items/Gate40
            // and R/Items/Gate41.
            for (int k = 0; k < it.count; ++k) paths.push_back(here + named("Gate") + std::to_string(k));
            for (int k = 0; k < it.count; ++k) {
                const std::string me = paths[k].get<std::string>();
                const TrackPose p = At(s + k * it.spacing);
                json kids = json::array({mesh("LeftPost", "Box", "Concrete", Vec3(-w / 2 - 1, 2, 0), Vec3(0.5f, 4, 0.5f)),
                                         mesh("RightPost", "Box", "Concrete", Vec3(w / 2 + 1, 2, 0), Vec3(0.5f, 4, 0.5f))});
                for (int side = 1; side <= 2; ++side) {
                    const float x = side == 1 ? -w / 2 - 1 : w / 2 + 1;
                    // Side 1 is the left post, side 2 the right, and the number in the name has to
                    // match the red and green paths given to the component below. Both lamps share
                    // one place, so the green one starts inactive.
                    kids.push_back(mesh("Red" + std::to_string(side), "Sphere", "BrakeLight", Vec3(x, 4.6f, 0), Vec3(0.8f)));
                    json g = mesh("Green" + std::to_string(side), "Sphere", "GateGreen", Vec3(x, 4.6f, 0), Vec3(0.8f));
                    g["active"] = false;
                    kids.push_back(g);
                }
                json o = tj::Node(named("Gate") + std::to_string(k),
                                  json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", tj::Vec(Vec3(w + 2, 5, 1.5f))},
                                                {"center", tj::Vec(Vec3(0, 2.5f, 0))}},
                                               {{"type", "checkpointsonoff"}, {"no", k}, {"red1", me + "/Red1"}, {"red2", me + "/Red2"},
                                                {"green1", me + "/Green1"}, {"green2", me + "/Green2"}, {"checkpoints", paths}}}),
                                  kids);
                tj::Pose(o, p.position, p.rotation);
                if (k > 0) o["active"] = false;
                gates.push_back(std::move(o));
            }
            return gates;
        }
        case ItemKind::Bundle: {
            const TrackPose p = At(s, it.lateral, it.height);
            const std::string base = here + named("CoinBundle");
            json ring = json::array();
            for (int k = 0; k < 10; ++k) {
                const float a = glm::radians(36.0f * k);
                ring.push_back(mesh("Coin" + std::to_string(k), "Cylinder", "Coin", Vec3(1.6f * std::cos(a), 2 + 1.6f * std::sin(a), 0),
                                    Vec3(0.9f, 0.1f, 0.9f), glm::angleAxis(glm::half_pi<float>(), Vec3(1, 0, 0))));
            }
            json kids = json::array();
            // The component finds its parts by the names Volume, Ring and Burst0 to Burst2, so a
            // child renamed here needs its path renamed too.
            kids.push_back(tj::Node("Volume", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", tj::Vec(Vec3(w, 4, 2))},
                                                             {"center", tj::Vec(Vec3(0, 2, 0))}},
                                                            {{"type", "carscollectioncolliderson"},
                                                             {"collideron", {base + "/Burst0", base + "/Burst1", base + "/Burst2"}},
                                                             {"collideroff", base + "/Volume"},
                                                             {"checointsoff", base + "/Ring"},
                                                             {"tenpointsaddanimaion", std::string(kHud) + "/PlusTen"}}})));
            kids.push_back(tj::Node("Ring", json::array(), ring));
            for (int k = 0; k < 3; ++k) {
                json b = tj::Node("Burst" + std::to_string(k),
                                  json::array({{{"type", "ParticleSystem"}, {"style", "Sparkles"}, {"playOnAwake", true}, {"looping", false},
                                                {"duration", 1}, {"emissionRate", 0}, {"burstCount", 40}, {"startSpeed", 5},
                                                {"startColor", kGold}, {"randomSeed", 20 + k}}}));
                // Spreads the bursts at x = -2.5, 0 and 2.5. They are set to play on awake, so
                // they start inactive to keep them from going off with the scene.
                tj::Pose(b, Vec3((k - 1) * 2.5f, 2, 0), Quat(1, 0, 0, 0));
                b["active"] = false;
                kids.push_back(b);
            }
            json o = tj::Node(named("CoinBundle"), json::array(), kids);
            tj::Pose(o, p.position, p.rotation);
            // The component refers to the PlusTen object, so when the scene lacks it the whole
            // bundle is dropped.
            if (!exists_(std::string(kHud) + "/PlusTen")) return nullptr;
            return o;
        }
        case ItemKind::Ball: {
            // The sphere of radius 0.5 is scaled by 2 below, so a centre 1 m up rests it on the
            // road.
            const TrackPose p = At(s, it.lateral, it.height + 1);
            json comps = json::array({{{"type", "Rigidbody"}, {"mass", 15}, {"drag", 0.2}, {"angularDrag", 0.5}},
                                      {{"type", "SphereCollider"}, {"radius", 0.5}},
                                      {{"type", "MeshRenderer"}, {"mesh", "Sphere"}, {"material", kBallMaterial}}});
            // Its goal is the next goal item in the layout.
            std::string goal;
            const auto& items = path_.layout().items;
            // Searches forward, so a goal listed before the ball is not found, and several balls
            // ahead of one goal share it. The name is formed as Item forms the goal's own: an
            // unnamed goal at index 5 gives a path ending in Goal5/Celebration.
            for (size_t k = index + 1; k < items.size() && goal.empty(); ++k)
                if (items[k].kind == ItemKind::Goal) goal = here + (items[k].name.empty() ? "Goal" + std::to_string(k) : items[k].name) + "/Celebration";
            if (!goal.empty() && exists_(std::string(kHud) + "/PlusFive"))
                comps.push_back({{"type", "goalscript"}, {"goalanimation", goal}, {"fivepointsaddanimaion", std::string(kHud) + "/PlusFive"}});
            json o = tj::Node(named("Ball"), comps);
            tj::Pose(o, p.position, p.rotation);
            tj::Scale(o, Vec3(2));
            return o;
        }
        case ItemKind::Goal: {
            const TrackPose p = At(s, it.lateral, it.height);
            const float gw = 12;
            json celebration = tj::Node("Celebration", json::array({{{"type", "ParticleSystem"}, {"style", "Confetti"}, {"playOnAwake", true},
                                                                      {"looping", true}, {"duration", 2}, {"randomSeed", 31}}}));
            tj::Pose(celebration, Vec3(0, 6, 0), Quat(1, 0, 0, 0));
            celebration["active"] = false;
            // The trigger is 3 m deep and centred 1.5 m past the posts, so it starts at the goal
            // line and lies behind it.
            json o = tj::Node(named("Goal"),
                              json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", tj::Vec(Vec3(gw, 5, 3))},
                                            {"center", tj::Vec(Vec3(0, 2.5f, 1.5f))}}}),
                              json::array({mesh("LeftPost", "Box", "Kerb", Vec3(-gw / 2, 2.5f, 0), Vec3(0.4f, 5, 0.4f)),
                                           mesh("RightPost", "Box", "Kerb", Vec3(gw / 2, 2.5f, 0), Vec3(0.4f, 5, 0.4f)),
                                           mesh("Bar", "Box", "Kerb", Vec3(0, 5, 0), Vec3(gw + 0.4f, 0.4f, 0.4f)), celebration}));
            tj::Pose(o, p.position, p.rotation);
            o["tag"] = "goal";
            return o;
        }
        case ItemKind::Lake: {
            const TrackPose p = At(s, it.lateral, it.height);
            json o = tj::Node(named("Lake"),
                              json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", tj::Vec(Vec3(it.size.x, it.size.y, it.size.z))},
                                            {"center", tj::Vec(Vec3(0, it.size.y / 2, 0))}}}),
                              json::array({mesh("Surface", "WaterGrid", "Water", Vec3(0, 0.3f, 0), Vec3(it.size.x, 0.05f, it.size.z))}));
            tj::Pose(o, p.position, p.rotation);
            o["tag"] = "Water";
            return o;
        }
        case ItemKind::Hazard: {
            const TrackPose p = At(s, it.lateral, it.height, it.heading);
            // A hazard's name picks its template, so the index is added to keep two of the same
            // kind apart.
            json o = tj::Node(it.name + id, json::array(), json::array({{{"include", hazardFile_(it.name)}}}));
            tj::Pose(o, p.position, p.rotation);
            return o;
        }
    }
    return nullptr;
}

}  // namespace st
