/*
 * Builds the road as JSON nodes. Build lays the run-up and then calls Piece for each piece of the
 * layout in order; Piece picks a construction by kind and appends to the array it is given. Slabs
 * cuts the piece's frames into chords and adds rails, Slab makes one such box, and CrossSection
 * makes boxes that run the piece's whole length, for pipes. Positions are worked out in world
 * space; moving and tilting pieces are then re-expressed in the frame of a carrier node. Missing
 * hazard templates and behaviour types are logged and left out.
 */
#include "track/TrackRoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "track/TrackJson.h"

namespace st {
using nlohmann::json;
namespace tj = trackjson;

namespace {
constexpr float kRailHeight = 0.9f;
constexpr float kRailThickness = 0.4f;

// Gaps, loops, pipes, planks and kickers go without rails whatever the layout says. For other
// kinds the piece's own setting wins when it is 0 or above, with 1 meaning rails; a negative value
// falls back to the layout's default.
bool railed(const TrackLayout& l, const TrackPiece& p) {
    switch (p.kind) {
        case PieceKind::Gap: case PieceKind::Loop: case PieceKind::Tube: case PieceKind::HalfPipe:
        case PieceKind::Planks: case PieceKind::Kicker:
            return false;
        default:
            return p.railings >= 0 ? p.railings == 1 : l.railings;
    }
}
}  // namespace

TrackRoadBuilder::TrackRoadBuilder(const TrackPath& path, std::function<std::string(const std::string&)> hazardFile)
    : path_(path), hazardFile_(std::move(hazardFile)) {}

json TrackRoadBuilder::Slab(const std::string& name, const TrackFrame& a, const TrackFrame& b, float width,
                            const std::string& material) const {
    Vec3 d = b.position - a.position;
    const float chord = glm::length(d);
    const Vec3 fwd = chord > 1e-4f ? d / chord : a.forward;
    // The two ends may bank differently, so their ups are averaged and the part along the chord is
    // removed. That leaves up square to fwd, as the box's axes need.
    Vec3 up = a.up + b.up;
    up = glm::normalize(up - fwd * glm::dot(up, fwd));
    const Vec3 right = glm::normalize(glm::cross(up, fwd));
    // Chords of a bend meet at the centre line; lengthened a little at each end, their outer
    // corners overlap instead of leaving a notch.
    const float bend = std::acos(std::clamp(glm::dot(a.forward, b.forward), -1.0f, 1.0f));
    // For a 12 m road turning 4 degrees this is 6 * tan(2 degrees), about 0.21, plus 0.05: some
    // 0.26 m at each end.
    const float extra = width / 2 * std::tan(bend / 2) + 0.05f;
    const Vec3 centre = (a.position + b.position) * 0.5f - up * (kThickness / 2);
    return tj::Box(name, centre, tj::Basis(right, up, fwd), Vec3(width, kThickness, chord + 2 * extra), material,
                   "Street");
}

void TrackRoadBuilder::Slabs(int index, int step, float widthScale, bool railings, const std::string& material,
                             json& out) const {
    const PieceSpan& sp = path_.span(index);
    const auto& fr = path_.frames();
    const std::string base = "P" + std::to_string(index);
    int k = 0;
    // The step counts frames, and the last slab is cut short at the piece's end: frames 10 to 17
    // with a step of 3 give 10-13, 13-16 and 16-17. The whole span as the step gives a single box.
    for (int i = sp.first; i < sp.last; i += step, ++k) {
        const int j = std::min(i + step, sp.last);
        const TrackFrame& a = fr[i];
        const TrackFrame& b = fr[j];
        const float w = a.width * widthScale;
        out.push_back(Slab(base + "_" + std::to_string(k), a, b, w, material));
        if (!railings) continue;
        for (int side : {-1, 1}) {
            TrackFrame ra = a, rb = b;
            // Each end moves along its own frame's right, so the rail follows the bend and the
            // outer one comes out longer. Half the road plus half the rail puts the inner face on
            // the road's edge: 6.2 m out on a 12 m road.
            const Vec3 off = a.right() * (side * (w / 2 + kRailThickness / 2));
            const Vec3 offB = b.right() * (side * (w / 2 + kRailThickness / 2));
            ra.position += off + a.up * (kRailHeight - 0.05f);
            rb.position += offB + b.up * (kRailHeight - 0.05f);
            json rail = Slab(base + "_" + std::to_string(k) + (side < 0 ? "_RailL" : "_RailR"), ra, rb, kRailThickness,
                             "Barrier");
            // Slab gives its boxes the road's thickness and the Street tag. The rail gets a height
            // of 1.2 m about the same centre and loses the tag, so it is not marked as road.
            rail["transform"]["scale"][1] = kRailHeight + 0.3f;
            rail.erase("tag");
            out.push_back(std::move(rail));
        }
    }
}

// One long box across part of a piece's cross-section, from (x0, y0) to (x1, y1) in the
// piece's start frame (x to the right, y up), running the piece's length.
void TrackRoadBuilder::CrossSection(int index, float x0, float y0, float x1, float y1, float insideX, float insideY,
                                    const std::string& material, const std::string& name, json& out) const {
    const PieceSpan& sp = path_.span(index);
    const TrackFrame& a = path_.frames()[sp.first];
    const TrackFrame& b = path_.frames()[sp.last];
    // Just the end frames are used, so the piece is taken as straight, and right comes from the
    // world's up, so any bank is ignored. The piece must not run vertically, or the cross product
    // has no length to normalize.
    const Vec3 fwd = glm::normalize(b.position - a.position);
    const Vec3 up0(0, 1, 0);
    const Vec3 right = glm::normalize(glm::cross(up0, fwd));
    const Vec3 up = glm::cross(fwd, right);
    const Vec3 dir = glm::normalize(right * (x1 - x0) + up * (y1 - y0));
    // The surface faces the pipe's inside: its normal points up at the floor, inward on the walls.
    Vec3 normal = glm::cross(fwd, dir);
    const Vec3 inward = right * (insideX - (x0 + x1) / 2) + up * (insideY - (y0 + y1) / 2);
    // The inside point settles which way the surface faces, whatever order the two ends come in.
    // For a left wall running upward the cross product points left, away from the middle, and is
    // flipped; the box's thickness then lies outside the pipe.
    if (glm::dot(normal, inward) < 0) normal = -normal;
    const float chord = std::hypot(x1 - x0, y1 - y0);
    const Vec3 mid = (a.position + b.position) * 0.5f + right * ((x0 + x1) / 2) + up * ((y0 + y1) / 2);
    const Vec3 sideAxis = glm::cross(normal, fwd);
    const float length = glm::length(b.position - a.position);
    out.push_back(tj::Box(name, mid - normal * (kThickness / 2), tj::Basis(sideAxis, normal, fwd),
                          Vec3(chord + 0.1f, kThickness, length + 0.1f), material, "Street"));
}

void TrackRoadBuilder::Piece(int index, json& out) const {
    const TrackLayout& l = path_.layout();
    const TrackPiece& p = l.pieces[index];
    const std::string mat = p.material.empty() ? l.material : p.material;
    const PieceSpan& sp = path_.span(index);
    const auto& fr = path_.frames();
    const float width = p.width > 0 ? p.width : l.width;
    const std::string base = "P" + std::to_string(index);
    const bool rails = railed(l, p);
    auto hazard = [&](const std::string& fallback, float at) {
        const std::string name = p.hazard.empty() ? fallback : p.hazard;
        const std::string file = hazardFile_(name);
        if (file.empty()) {
            Log::Info("track " + l.file + ": no hazard template \"" + name + "\" yet; the " +
                      TrackLayout::KindName(p.kind) + " piece at " + p.jsonPath + " is built without it");
            return;
        }
        // The fraction runs along the piece: 0.5 on a piece from s = 100 to 120 gives 110, and 0
        // gives its start. The pose takes the heading alone, so the template stands upright on a
        // slope.
        const TrackFrame f = path_.At(sp.s0 + (sp.s1 - sp.s0) * at);
        json h = tj::Node(base + "_" + name, json::array(), json::array({{{"include", file}}}));
        tj::Pose(h, f.position, tj::Yaw(f.heading()));
        out.push_back(std::move(h));
    };
    switch (p.kind) {
        case PieceKind::Gap:
            return;
        case PieceKind::Straight: case PieceKind::Hammer: case PieceKind::Bridge:
            Slabs(index, sp.last - sp.first, 1, rails, mat, out);
            if (p.kind == PieceKind::Hammer) hazard("HammerGate", 0.5f);
            if (p.kind == PieceKind::Bridge) hazard("BridgeRide", 0.0f);
            return;
        case PieceKind::Landing:
            // A wider, striped landing zone that catches a jump a little off the line.
            Slabs(index, sp.last - sp.first, 1.5f, rails, p.material.empty() ? "Arrows" : mat, out);
            return;
        case PieceKind::Ramp:
            Slabs(index, 2, 1, rails, mat, out);
            return;
        case PieceKind::Kicker:
            Slabs(index, 2, 1, false, p.material.empty() ? "Kerb" : mat, out);
            return;
        case PieceKind::Curve: case PieceKind::Bank: {
            // Chords of at most 4 degrees and 4 m.
            const float n = static_cast<float>(sp.last - sp.first);
            // The two terms are the frames in 4 degrees and in 4 m. A 90 degree curve of 60 m with
            // 60 frames gives min(2.67, 4), cut to 2 frames, or 3 degrees a slab. The floor of 1
            // keeps the loop in Slabs moving on.
            const int step = std::max(1, static_cast<int>(std::min(4 * n / std::fabs(p.angle), 4 * n / p.length)));
            Slabs(index, p.kind == PieceKind::Bank ? std::max(1, step / 2) : step, 1, rails, mat, out);
            return;
        }
        case PieceKind::Loop:
            Slabs(index, 2, 1, false, mat, out);
            return;
        case PieceKind::Water: {
            Slabs(index, sp.last - sp.first, 1, rails, mat, out);
            const TrackFrame mid = path_.At((sp.s0 + sp.s1) / 2);
            const float length = sp.s1 - sp.s0;
            // The pool's centre is 0.6 m up, half its 1.2 m height, above a road slab that is
            // still built. The surface hangs 0.35 below that centre, so it lies 0.25 m above the
            // road.
            json pool = tj::Volume(base + "_Water", mid.position + Vec3(0, 0.6f, 0), tj::Yaw(mid.heading()),
                                   Vec3(width, 1.2f, length), nullptr);
            pool["tag"] = "Water";
            // The water's ripples drift (every surface of the material together).
            json surface = tj::Node("Surface", json::array({{{"type", "MeshRenderer"}, {"mesh", "WaterGrid"}, {"material", "Water"}},
                                                            {{"type", "MovingArrow"}, {"scrollSpeedX", 0.04}, {"scrollSpeedY", 0.11}}}));
            tj::Pose(surface, Vec3(0, -0.35f, 0), Quat(1, 0, 0, 0));
            tj::Scale(surface, Vec3(width + 1, 0.05f, length));
            pool["children"] = json::array({surface});
            out.push_back(std::move(pool));
            return;
        }
        case PieceKind::Planks: {
            const float spacing = p.plankWidth + 2.4f;
            for (int k = 0; k < p.planks; ++k) {
                // Neighbouring planks leave 2.4 m between their edges: three planks 1.6 m wide
                // have a spacing of 4 and run at x = -4, 0 and 4.
                const float x = (k - p.planks / 2) * spacing;
                TrackFrame a = fr[sp.first], b = fr[sp.last];
                a.position += a.right() * x;
                b.position += b.right() * x;
                out.push_back(Slab(base + "_Plank" + std::to_string(k), a, b, p.plankWidth, p.material.empty() ? "Tyre" : mat));
            }
            return;
        }
        case PieceKind::HalfPipe: {
            const float R = p.wallHeight;
            CrossSection(index, -width / 2, 0, width / 2, 0, 0, R, mat, base + "_Floor", out);
            constexpr int kSteps = 6;
            for (int side : {-1, 1})
                for (int k = 0; k < kSteps; ++k) {
                    // Each wall is a quarter circle about (width / 2, R) in steps of 15 degrees,
                    // starting flush with the floor and ending upright. With width 12 and R 4 the
                    // right wall goes from (6, 0) to (10, 4).
                    const float f0 = glm::half_pi<float>() * k / kSteps, f1 = glm::half_pi<float>() * (k + 1) / kSteps;
                    const float x0 = side * (width / 2 + R * std::sin(f0)), x1 = side * (width / 2 + R * std::sin(f1));
                    const float y0 = R * (1 - std::cos(f0)), y1 = R * (1 - std::cos(f1));
                    CrossSection(index, x0, y0, x1, y1, 0, R, "Concrete",
                                 base + (side < 0 ? "_WallL" : "_WallR") + std::to_string(k), out);
                }
            return;
        }
        case PieceKind::Tube: {
            // The circle has to be wider than the floor or the square root below fails, so a
            // radius too small gives way to 0.62 of the width. Width 12 then has R = 7.44, a
            // centre about 4.4 above the floor, and f0 about 54 degrees.
            const float R = p.radius > width / 2 + 0.5f ? p.radius : width * 0.62f;
            const float c = std::sqrt(R * R - width * width / 4);
            const float f0 = std::asin(width / 2 / R);
            CrossSection(index, -width / 2, 0, width / 2, 0, 0, c, mat, base + "_Floor", out);
            constexpr int kSteps = 16;
            for (int k = 0; k < kSteps; ++k) {
                // Goes from the floor's right edge over the top to its left edge, sharing out what
                // the floor leaves of the circle: with f0 at 54 degrees, about 252 degrees in 16
                // steps.
                const float a0 = f0 + (2 * glm::pi<float>() - 2 * f0) * k / kSteps;
                const float a1 = f0 + (2 * glm::pi<float>() - 2 * f0) * (k + 1) / kSteps;
                CrossSection(index, R * std::sin(a0), c - R * std::cos(a0), R * std::sin(a1), c - R * std::cos(a1), 0, c,
                             "Glass", base + "_Ring" + std::to_string(k), out);
            }
            return;
        }
        case PieceKind::Moving: case PieceKind::Tilting: {
            json slabs = json::array();
            Slabs(index, sp.last - sp.first, 1, rails, p.material.empty() ? "Checker" : mat, slabs);
            const bool moving = p.kind == PieceKind::Moving;
            const char* type = moving ? "TrackAdjustmentPosition" : "TrackAdjustmentRotate";
            const TrackFrame mid = path_.At((sp.s0 + sp.s1) / 2);
            const float length = sp.s1 - sp.s0;
            // The mover's piece (its first child) waits a metre along the mover's z and slides
            // home when the car comes near; with the mover's z turned to point up, the piece
            // waits below the road and rises into it. The tilter's volume sits under the piece
            // and turns it (its parent) when the car drives on.
            const Quat yaw = tj::Yaw(mid.heading());
            const Quat carrierRot = moving ? yaw * glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0)) : yaw;
            const Quat inv = glm::inverse(carrierRot);
            for (json& sl : slabs) {
                const json& t = sl["transform"];
                const Vec3 pos(t["position"][0].get<float>(), t["position"][1].get<float>(), t["position"][2].get<float>());
                // The JSON holds x, y, z, w while Quat takes w first. Taking the carrier's pose
                // out of each slab here leaves it where it was in the world once it hangs under
                // the carrier.
                const Quat q(t["rotation"][3].get<float>(), t["rotation"][0].get<float>(), t["rotation"][1].get<float>(),
                             t["rotation"][2].get<float>());
                tj::Pose(sl, inv * (pos - mid.position), inv * q);
            }
            // Comes after the loop so that the marking is not converted as well; the callback is
            // handed the carrier's pose, and its node goes in as returned.
            if (markings_)
                if (json m = markings_(index, mid.position, carrierRot); !m.is_null()) slabs.push_back(std::move(m));
            const bool have = TypeRegistry::Find(type) != nullptr;
            if (!have)
                Log::Info("track " + l.file + ": " + type + " is not in this build; the piece at " + p.jsonPath + " stands still");
            json carrier = tj::Node(base + (moving ? "_Mover" : "_Tilter"));
            tj::Pose(carrier, mid.position, carrierRot);
            if (moving) {
                json piece = tj::Node("Piece", json::array(), std::move(slabs));
                carrier["children"] = json::array({piece});
                if (have) {
                    // The car sets it off from 25 m before the piece.
                    const Vec3 centre = inv * (-mid.forward * (length / 2 + 12.5f) + Vec3(0, 2, 0));
                    const Vec3 size = glm::abs(inv * Vec3(width + 4, 6, 25));
                    carrier["components"] = json::array({{{"type", "BoxCollider"}, {"isTrigger", true},
                                                          {"center", tj::Vec(centre)}, {"size", tj::Vec(size)}},
                                                         {{"type", type}, {"speedGoDown", 0.4}}});
                }
            } else {
                if (have) {
                    // Covers the first 4 m of the piece in the carrier's frame: a length of 20
                    // puts the centre at z = -8, so the box runs from -10 to -6.
                    json volume = tj::Volume("Volume", Vec3(0, 2, -length / 2 + 2), Quat(1, 0, 0, 0), Vec3(width + 4, 6, 4),
                                             json{{"type", type}, {"newRotation", tj::Vec(Vec3(0, 0, p.tiltAngle))},
                                                  {"speednewRotation", p.period / 4}, {"isEase", true}});
                    slabs.push_back(std::move(volume));
                }
                // The volume turns its parent to angles of its own: that parent sits inside the
                // carrier, which holds the road's heading.
                carrier["children"] = json::array({tj::Node("Piece", json::array(), std::move(slabs))});
            }
            out.push_back(std::move(carrier));
            return;
        }
    }
}

json TrackRoadBuilder::Build() const {
    json kids = json::array();
    // The run-up behind the start.
    {
        const PieceSpan& sp = path_.spans()[0];
        const TrackLayout& l = path_.layout();
        const auto& fr = path_.frames();
        // One box from the first frame to the last, without rails, so it fits a straight run-up.
        kids.push_back(Slab("Runup", fr[sp.first], fr[sp.last], l.width, l.material));
    }
    for (int i = 0; i < static_cast<int>(path_.layout().pieces.size()); ++i) Piece(i, kids);
    return tj::Node("Road", json::array(), std::move(kids));
}

}  // namespace st
