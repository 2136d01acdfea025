#include "platform/render/CarSilhouette.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/CarBodyMeshes.h"

namespace st {

ST_COMPONENT(CarSilhouette) {
    t.Base<Graphic>();
    t.Field("style", &CarSilhouette::style);
    t.Field("paint", &CarSilhouette::paint);
    t.Field("trim", &CarSilhouette::trim);
    t.Field("glass", &CarSilhouette::glass);
    t.Field("wheels", &CarSilhouette::wheels);
    t.Field("length", &CarSilhouette::length);
    t.Field("height", &CarSilhouette::height);
    t.Field("wheelRadius", &CarSilhouette::wheelRadius);
}

namespace {

constexpr int kSamples = 40;
// As the car scenes build a car: the body's underside a little above the ground, the axles
// 0.75 m in from the ends.
constexpr float kClearance = 0.03f;
constexpr float kAxleInset = 0.75f;

glm::vec4 Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void CarSilhouette::Awake() { Rebuild(); }

void CarSilhouette::Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& ca,
                         const glm::vec4& cb) {
    // a, b along the bottom (colour ca), c, d above them (colour cb); metres until the end.
    vertices_.push_back({a, ca});
    vertices_.push_back({b, ca});
    vertices_.push_back({c, cb});
    vertices_.push_back({a, ca});
    vertices_.push_back({c, cb});
    vertices_.push_back({d, cb});
}

void CarSilhouette::Disc(glm::vec2 centre, float radius, const glm::vec4& color) {
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSegments;
        vertices_.push_back({centre, color});
        vertices_.push_back({centre + radius * glm::vec2(std::cos(a0), std::sin(a0)), color});
        vertices_.push_back({centre + radius * glm::vec2(std::cos(a1), std::sin(a1)), color});
    }
}

bool CarSilhouette::Rebuild() {
    vertices_.clear();
    CarBodyMeshes::Section probe;
    std::string why;
    if (!CarBodyMeshes::SectionAt(style, 0, probe)) why = "unknown car style \"" + style + "\"";
    else if (!(length > 0) || !(height > 0) || !(wheelRadius >= 0) || !std::isfinite(length + height + wheelRadius))
        why = "length, height and wheelRadius must be positive numbers";
    if (!why.empty()) {
        Log::Error("CarSilhouette \"" + gameObject().path() + "\": " + why);
        return false;
    }

    // The profile, tail to nose: underside, shoulder and top (roof where the glasshouse is).
    float x[kSamples + 1], y0[kSamples + 1], y1[kSamples + 1], top[kSamples + 1];
    float windowFrom = 2, windowTo = -1;  // along the car, 0..1
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        CarBodyMeshes::Section s;
        CarBodyMeshes::SectionAt(style, t - 0.5f, s);
        x[i] = t * length;
        y0[i] = kClearance + s.y0 * height;
        y1[i] = kClearance + s.y1 * height;
        top[i] = kClearance + std::max(s.y1, CarBodyMeshes::TopAt(style, 0, t - 0.5f)) * height;
        if (top[i] - y1[i] > 0.15f * height) windowFrom = std::min(windowFrom, t), windowTo = std::max(windowTo, t);
    }
    const glm::vec4 under = Shade(paint, 0.62f), shoulder = Shade(paint, 1.0f), roof = Shade(paint, 1.12f);
    const glm::vec4 pane = Shade(glass, 0.8f), paneTop = Shade(glass, 1.1f);
    const float pillar = 0.018f;  // half the middle pillar, along the car
    const float mid = (windowFrom + windowTo) * 0.5f;
    for (int i = 0; i < kSamples; ++i) {
        const int j = i + 1;
        Quad({x[i], y0[i]}, {x[j], y0[j]}, {x[j], y1[j]}, {x[i], y1[i]}, under, shoulder);
        if (top[i] > y1[i] + 1e-4f || top[j] > y1[j] + 1e-4f)
            Quad({x[i], y1[i]}, {x[j], y1[j]}, {x[j], top[j]}, {x[i], top[i]}, shoulder, roof);
        // The side windows: inside the glasshouse's band, split by a pillar in the middle.
        const float ti = static_cast<float>(i) / kSamples, tj = static_cast<float>(j) / kSamples;
        const bool high = top[i] - y1[i] > 0.15f * height && top[j] - y1[j] > 0.15f * height;
        if (high && (tj <= mid - pillar || ti >= mid + pillar)) {
            const float inset = 0.05f * height;
            Quad({x[i], y1[i] + inset * 0.6f}, {x[j], y1[j] + inset * 0.6f}, {x[j], top[j] - inset},
                 {x[i], top[i] - inset}, pane, paneTop);
        }
        // Sill along the bottom, in trim.
        const float sill = 0.07f * height;
        Quad({x[i], y0[i]}, {x[j], y0[j]}, {x[j], y0[j] + sill}, {x[i], y0[i] + sill}, Shade(trim, 0.8f),
             Shade(trim, 1.0f));
    }
    // An open car (no glasshouse over the shoulder) has a roll cage up to the top of its box:
    // two hoops joined at the top, where the buggy's are.
    if (windowTo < 0) {
        const float bar = 0.05f * height, roofY = kClearance + height;
        const float rear = 0.38f * length, front = 0.64f * length;
        // Tubes catch the light: half way from the trim colour to a light grey, so a dark cage
        // still reads on a dark card.
        const Color tube = Color::Lerp(trim, Color(0.75f, 0.76f, 0.8f, trim.a), 0.5f);
        const glm::vec4 lo = Shade(tube, 0.8f), hi = Shade(tube, 1.0f);
        for (float at : {rear, front}) {
            const float base = y1[static_cast<int>(at / length * kSamples + 0.5f)];
            Quad({at - bar * 0.5f, base}, {at + bar * 0.5f, base}, {at + bar * 0.5f, roofY}, {at - bar * 0.5f, roofY}, lo, hi);
        }
        Quad({rear - bar * 0.5f, roofY - bar}, {front + bar * 0.5f, roofY - bar}, {front + bar * 0.5f, roofY},
             {rear - bar * 0.5f, roofY}, lo, hi);
    }
    // Bumpers at both ends, head and tail lamps on them.
    const float bumper = 0.03f * length;
    for (int end = 0; end < 2; ++end) {
        const int k = end == 0 ? 0 : kSamples;
        const float from = end == 0 ? 0 : length - bumper, to = from + bumper;
        const float lo = y0[k], hi = y0[k] + std::min(0.22f * height, 0.6f * (y1[k] - y0[k]));
        Quad({from, lo}, {to, lo}, {to, hi}, {from, hi}, Shade(trim, 0.75f), Shade(trim, 1.0f));
        const float lampLo = y0[k] + (y1[k] - y0[k]) * 0.55f, lampHi = lampLo + 0.08f * height;
        const glm::vec4 lamp = end == 0 ? glm::vec4(0.8f, 0.08f, 0.06f, 1) : glm::vec4(1.0f, 0.95f, 0.75f, 1);
        Quad({from, lampLo}, {to, lampLo}, {to, lampHi}, {from, lampHi}, lamp, lamp);
    }
    if (wheels && wheelRadius > 0)
        for (float axle : {kAxleInset, length - kAxleInset}) {
            const glm::vec2 hub(axle, wheelRadius);
            Disc(hub, wheelRadius, {0.06f, 0.06f, 0.07f, 1});
            Disc(hub, wheelRadius * 0.62f, {0.78f, 0.8f, 0.84f, 1});
            Disc(hub, wheelRadius * 0.22f, {0.35f, 0.36f, 0.4f, 1});
        }

    float tallest = 2 * wheelRadius;
    for (const Vertex& v : vertices_) tallest = std::max(tallest, v.pos.y);
    box_ = {length, tallest};
    for (Vertex& v : vertices_) v.pos /= box_;
    return true;
}

UiRect CarSilhouette::Fit(const UiRect& rect) const {
    const glm::vec2 size = rect.size();
    const float scale = std::min(size.x / box_.x, size.y / box_.y);
    const glm::vec2 half = box_ * scale * 0.5f;
    return {rect.center() - half, rect.center() + half};
}

}  // namespace st
