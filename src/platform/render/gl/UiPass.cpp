/*
 * Turns the canvases of the active and persistent scenes into 2D batch geometry. Draw first walks
 * each root canvas with Visit, which lays out rects, combines alpha and animation, and appends one
 * entry per visible graphic. It then sorts the entries, refreshes the hovered button and hands
 * each entry to the draw method for its concrete type. Layout stays in reference pixels until an
 * entry is made; from there on everything is in screen pixels with y pointing up. The entry and
 * line lists are members so their memory is reused from frame to frame.
 */
#include "platform/render/gl/UiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/CarSilhouette.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/UiShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DialGauge.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTransition.h"
#include "platform/ui/VectorArt.h"
#include "platform/ui/VectorIcon.h"

namespace st {
namespace {
// Button tints over the graphic's colour, the usual ones.
constexpr glm::vec4 kHover{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 kPressed{0.72f, 0.72f, 0.72f, 1.0f};
// The only tint that also lowers alpha, so a button that cannot be pressed turns partly
// see-through.
constexpr glm::vec4 kDisabled{0.75f, 0.75f, 0.75f, 0.55f};
constexpr float kPressZoom = 0.07f;     // a held button shrinks by this much
constexpr float kPressSeconds = 0.08f;  // to go fully in or out

// Scales brightness and leaves alpha alone; the cap at 1 means a bright colour may change hue
// slightly when k is above 1.
glm::vec4 Shade(const glm::vec4& c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

UiRect Moved(const UiRect& r, float zoom, glm::vec2 shift) { return UiRect{r.min * zoom + shift, r.max * zoom + shift}; }

// A point on the rect's border in the direction `deg` (0 right, 90 up), measured in the unit
// square so corners sit at 45 degrees, as radial fills run.
glm::vec2 BorderPoint(const UiRect& r, float deg, glm::vec2& uv) {
    const float a = glm::radians(deg);
    glm::vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the direction out to the edge of the [-1, 1] square.
    // At 45 degrees (0.71, 0.71) becomes (1, 1), so uv is (1, 1) and the point is the top right
    // corner, whatever the rect's proportions.
    d /= std::max(std::fabs(d.x), std::fabs(d.y));
    uv = d * 0.5f + 0.5f;
    return r.center() + d * r.size() * 0.5f;
}
}  // namespace

UiPass::UiPass() {
    // Clearing a vector keeps its capacity, so frames below these sizes do not allocate for the
    // lists.
    entries_.reserve(512);
    lines_.reserve(32);
}

// Walks parents before children, so a child gets a higher draw index and lands on top of its
// parent. Alpha, sort canvas, zoom and shift are passed by value: a change made here reaches the
// whole subtree but not the siblings.
void UiPass::Visit(GameObject& go, const UiRect& rect, glm::vec2 scale, float alpha, const Canvas* sortCanvas,
                   size_t canvasIndex, float screenScale, float zoom, glm::vec2 shift) {
    if (!go.activeInHierarchy() || go.destroyed()) return;
    if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
    // A nested canvas replaces the sort order for its subtree, while canvasIndex stays that of the
    // root.
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled()) sortCanvas = c;
    // Zoom about the rect's centre: p -> (p - c) * k + c + slide, then the outer zoom and shift.
    auto zoomAbout = [&](float k, glm::vec2 slide) {
        const glm::vec2 c = rect.center();
        // The new zoom acts before the outer one, so its offset is multiplied by the outer zoom,
        // and shift must be updated before zoom changes. With c = 100, k = 0.93 and no outer zoom,
        // shift becomes 7 and the centre maps to 100 * 0.93 + 7 = 100, unmoved.
        shift += (c - c * k + slide) * zoom;
        zoom *= k;
    };
    if (const UiTransition* t = go.GetComponent<UiTransition>(); t && t->enabled()) {
        const float p = t->progress();
        if (t->fade || p <= 0) alpha *= p;  // nothing shows before the delay is over
        // Both effects run out as p reaches 1. A pop of 0.8 at p = 0.5 gives a zoom of 0.9 with
        // half the slide left.
        zoomAbout(glm::mix(std::clamp(t->pop, 0.2f, 1.5f), 1.0f, p), t->slide * (1 - p));
    }
    if (Button* b = go.GetComponent<Button>(); b && b->enabled()) {
        // The depth moves by a fixed share of kPressSeconds: a 0.016 s frame gives a step of 0.2,
        // so a full press takes five frames. This state lives in the button and advances on each
        // visit, so drawing twice in a frame would double the speed.
        const float step = Time::unscaledDeltaTime() / kPressSeconds;
        const float target = b->isPressed() && b->CanPress() ? 1.0f : 0.0f;
        // The min and max stop at the target, so the depth cannot overshoot and jitter around it.
        b->pressDepth = b->pressDepth < target ? std::min(target, b->pressDepth + step) : std::max(target, b->pressDepth - step);
        if (b->pressDepth > 0) zoomAbout(1 - kPressZoom * b->pressDepth, glm::vec2(0));
    }
    // Counted even when nothing is drawn for this object, which keeps the index unique within the
    // frame.
    const size_t order = drawIndex_++;
    // Only the entry is skipped for a see-through object. Its children are still visited, so press
    // animations below it keep running.
    if (alpha > 0.001f)
        if (const Graphic* gr = go.GetComponent<Graphic>(); gr && gr->enabled() && !rect.empty())
            entries_.push_back(Entry{gr, Moved(rect, zoom, shift).Scaled(screenScale), alpha, screenScale * zoom,
                                     sortCanvas->sortOrder, canvasIndex, order});
    for (Transform* ch : go.transform().children()) {
        GameObject& child = ch->gameObject();
        // A fresh copy for each child, so one child's scale cannot leak into the next. The child
        // is laid out against the unzoomed rect; zoom and shift affect only what is drawn.
        glm::vec2 s = scale;
        const UiRect r = RectTransform::Layout(child.GetComponent<RectTransform>(), glm::vec2(child.transform().localScale()),
                                               rect, s);
        Visit(child, r, s, alpha, sortCanvas, canvasIndex, screenScale, zoom, shift);
    }
}

glm::vec4 UiPass::Tint(const Graphic& g) const {
    glm::vec4 c = g.color.vec4();
    // Looks for a button on the graphic's own object only, so a label on a child object keeps its
    // plain colour while the button behind it is tinted.
    const Button* b = g.gameObject().GetComponent<Button>();
    if (!b || !b->enabled()) return c;
    // The checks run from strongest to weakest: disabled hides pressed, and pressed hides hovered.
    if (!b->CanPress()) return c * kDisabled;
    if (b->isPressed()) return c * kPressed;
    if (hovered_.get() == b) return c * kHover;
    return c;
}

void UiPass::Draw(Runtime& rt, Batch2D& batch, const FontAtlas* font, GlTextureCache& textures, const glm::vec2* mouse) {
    entries_.clear();
    drawIndex_ = 0;
    size_t canvasIndex = 0;
    // The active scene comes first, so at equal sort order the persistent scene's canvases get
    // higher indices and are drawn on top.
    for (Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
        for (const auto& obj : scene->objects()) {
            GameObject& go = *obj;
            if (go.destroyed() || !go.activeInHierarchy()) continue;
            const Canvas* c = go.GetComponent<Canvas>();
            // Only root canvases start a walk. Nested ones are reached through their parents and
            // would otherwise be drawn twice.
            if (!c || !c->enabled() || Canvas::RootOf(go) != c) continue;
            Visit(go, UiRect{{0, 0}, c->size()}, glm::vec2(1), 1.0f, c, canvasIndex++, c->scaleFactor(), 1.0f, glm::vec2(0));
        }
    // The keys are unique, so a plain sort keeps the order stable (and needs no buffer).
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Sort order outranks the canvas: a nested canvas with order 5 rises above another root
        // canvas with order 0, although its own root may come earlier.
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex < b.canvasIndex;
        return a.drawIndex < b.drawIndex;
    });
    // Hover: asked again when the mouse moves.
    if (!mouse) {
        hovered_.reset();
        // An impossible position, so a mouse that comes back to the same spot still counts as
        // moved.
        lastMouse_ = glm::vec2(-1);
    } else if (*mouse != lastMouse_) {
        lastMouse_ = *mouse;
        EventSystem* es = EventSystem::Get();
        hovered_ = es ? es->ButtonAt(*mouse) : nullptr;
    }
    drawn_ = 0;
    for (const Entry& e : entries_) {
        // The concrete type picks the draw method. Without a font, text entries match no branch
        // and are passed over.
        if (const auto* img = dynamic_cast<const Image*>(e.graphic)) DrawImage(*img, e, batch, textures);
        else if (const auto* txt = dynamic_cast<const Text*>(e.graphic); txt && font) DrawText(*txt, e, batch, *font);
        else if (const auto* icon = dynamic_cast<const VectorIcon*>(e.graphic)) DrawIcon(*icon, e, batch);
        else if (const auto* dial = dynamic_cast<const DialGauge*>(e.graphic)) DrawDial(*dial, e, batch);
        else if (const auto* map = dynamic_cast<const MiniMap*>(e.graphic)) DrawMap(*map, e, batch);
        else if (const auto* art = dynamic_cast<const VectorArt*>(e.graphic)) DrawArt(*art, e, batch);
        else if (const auto* car = dynamic_cast<const CarSilhouette*>(e.graphic)) DrawCar(*car, e, batch);
        ++drawn_;
    }
}

void UiPass::DrawImage(const Image& img, const Entry& e, Batch2D& batch, GlTextureCache& textures) {
    glm::vec4 color = Tint(img);
    color.a *= e.alpha;
    if (color.a <= 0.001f) return;
    // Zero stands for no texture, and further down selects the flat colour mode and allows the
    // styled panel path.
    GLuint tex = 0;
    if (!img.sprite.empty()) {
        if (TexturePtr t = TextureLibrary::Get(img.sprite)) {
            tex = textures.Get(t);
        } else if (missingSprites_.insert(img.sprite).second) {
            Log::Warning("UI image \"" + img.gameObject().path() + "\": unknown sprite \"" + img.sprite +
                         "\"; drawn as a flat colour");
        }
    }
    const Batch2D::Mode mode = tex ? Batch2D::Picture : Batch2D::Solid;
    UiRect r = e.rect;
    const bool filled = img.imageType == ImageType::Filled;
    // The fill amount counts only for filled images; the other types are always drawn whole.
    const float amount = filled ? img.fillAmount() : 1.0f;
    if (amount <= 0.0f) return;
    // Plain images share this path with horizontal and vertical fills, since both end up as one
    // upright rect.
    if (!filled || img.fillMethod != FillMethod::Radial360) {
        glm::vec2 uvMin(0), uvMax(1);
        if (filled) {
            const int axis = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
            const float extent = (r.max[axis] - r.min[axis]) * amount;
            // The uv range is cut by the same share as the rect, so the picture is uncovered and
            // not squeezed. For a rect from 0 to 200 at 0.25, origin 0 keeps 0 to 50 with uv 0 to
            // 0.25, and the other origin keeps 150 to 200 with uv 0.75 to 1.
            if (img.effectiveFillOrigin() == 0) {
                r.max[axis] = r.min[axis] + extent;
                uvMax[axis] = amount;
            } else {
                r.min[axis] = r.max[axis] - extent;
                uvMin[axis] = 1 - amount;
            }
        }
        const bool styled = img.cornerRadius > 0 || img.gradient > 0 || img.shadow > 0 || img.borderWidth > 0;
        // Corners, gradient, shadow and border apply only without a texture; a picture is drawn as
        // a plain quad.
        if (!tex && styled) {
            const float radius = std::max(0.0f, img.cornerRadius) * e.scale;
            if (img.shadow > 0) {
                glm::vec4 shade = img.shadowColor.vec4();
                shade.a *= e.alpha;
                // Uses the entry's full rect, so a partly filled bar still casts the shadow of the
                // whole bar. It goes first because the panel has to cover its middle.
                UiShapes::Shadow(batch, e.rect, radius, img.shadow * e.scale, shade);
            }
            // Half the gradient goes each way: 0.4 gives g = 0.2, so the top is 1.2 times the
            // colour and the bottom 0.8 times.
            const float g = std::clamp(img.gradient, 0.0f, 1.0f) * 0.5f;
            UiShapes::RoundedRect(batch, r, radius, Shade(color, 1 + g), Shade(color, 1 - g));
            if (img.borderWidth > 0) {
                glm::vec4 rim = img.borderColor.vec4();
                rim.a *= e.alpha;
                UiShapes::RoundedBorder(batch, r, radius, img.borderWidth * e.scale, rim);
            }
            return;
        }
        const glm::vec2 p[4] = {{r.min.x, r.min.y}, {r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}};
        const glm::vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
        batch.Quad(p, uv, color, mode, tex);
        return;
    }
    // Radial: a fan from the centre, cut at every 45 degrees where the border turns a corner
    // or crosses an axis, so each triangle lies along one straight piece of the border.
    constexpr float origins[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // The fill origin is used as an index here, so it has to lie in 0 to 3 for radial fills.
    const float start = origins[img.effectiveFillOrigin()];
    // Angles grow anticlockwise, so a clockwise fill has a negative sweep.
    const float sweep = 360.0f * amount * (img.fillClockwise ? -1.0f : 1.0f);
    const float end = start + sweep;
    const float step = sweep < 0 ? -45.0f : 45.0f;
    float a = start;
    glm::vec2 uvA, uvB;
    glm::vec2 pa = BorderPoint(r, a, uvA);
    const glm::vec2 c = r.center();
    // The exact comparison ends the loop because the last step sets next to end itself. From the
    // top, clockwise at 0.3, the sweep is -108 and the stops are 90, 45, 0 and -18.
    while (a != end) {
        // The next 45-degree mark past `a` in the sweep's direction, or the end.
        float next = step < 0 ? std::ceil(a / 45.0f - 1.0f) * 45.0f : std::floor(a / 45.0f + 1.0f) * 45.0f;
        if ((step < 0 && next < end) || (step > 0 && next > end)) next = end;
        const glm::vec2 pb = BorderPoint(r, next, uvB);
        batch.Triangle(c, pa, pb, {0.5f, 0.5f}, uvA, uvB, color, mode, tex);
        pa = pb;
        uvA = uvB;
        a = next;
    }
}

void UiPass::DrawText(const Text& t, const Entry& e, Batch2D& batch, const FontAtlas& font) {
    if (t.text.empty()) return;
    glm::vec4 color = Tint(t);
    color.a *= e.alpha;
    // Letters that are fully clear take their glow and outline with them.
    if (color.a <= 0.001f) return;
    const float size = static_cast<float>(t.fontSize()) * e.scale;
    const float width = e.rect.size().x;
    const std::string_view s = t.text;
    // Lines: at each '\n', and greedily wrapped at spaces where a line would run past the rect.
    lines_.clear();
    size_t hard = 0;
    // The <= lets a trailing newline produce an empty last line: "a\n" gives the ranges (0, 1) and
    // (2, 2).
    while (hard <= s.size()) {
        size_t hardEnd = s.find('\n', hard);
        if (hardEnd == std::string_view::npos) hardEnd = s.size();
        size_t pos = hard;
        // Runs at least once per hard line, so an empty line still takes up its height.
        do {
            size_t fit = std::string_view::npos;
            for (size_t i = pos;;) {
                size_t wordEnd = s.find(' ', i);
                if (wordEnd == std::string_view::npos || wordEnd > hardEnd) wordEnd = hardEnd;
                // The first word is accepted without measuring, so a word wider than the rect runs
                // over the edge and the loop still moves on. If "Lap time" fits but "Lap time
                // best" does not, the line is (0, 8) and the next starts at 9.
                if (fit != std::string_view::npos && font.Measure(s.substr(pos, wordEnd - pos), size) > width) break;
                fit = wordEnd;
                if (wordEnd >= hardEnd) break;
                i = wordEnd + 1;
            }
            lines_.emplace_back(pos, fit);
            // Skips the space at the break, so the next line does not begin with it.
            pos = fit + 1;
        } while (pos < hardEnd);
        hard = hardEnd + 1;
    }
    const float lineH = size * 1.15f;
    // The last line counts only its own ascent and descent, without the gap below it. There is at
    // least one line here, so size() - 1 cannot wrap around.
    const float blockH = lineH * static_cast<float>(lines_.size() - 1) + (font.ascent(size) - font.descent(size));
    const int a = static_cast<int>(t.alignment);
    // The alignment value runs row by row: 5 gives column 2 and row 1, right and middle.
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float top = row == 0 ? e.rect.max.y : row == 1 ? e.rect.center().y + blockH * 0.5f : e.rect.min.y + blockH;
    // A glow under an outline under the letters, each pass over every line.
    glm::vec4 glow = t.glowColor.vec4(), rim = t.outlineColor.vec4();
    // Glow and outline fade with the entry but ignore the button tint, which only the letters
    // carry.
    glow.a *= e.alpha;
    rim.a *= e.alpha;
    const struct {
        glm::vec4 color;
        Batch2D::Mode mode;
    } passes[3] = {{glow, Batch2D::TextGlow}, {rim, Batch2D::TextOutline}, {color, Batch2D::Text}};
    // Finishing a pass for all lines first keeps the glow of a lower line from covering the
    // letters above it.
    for (const auto& pass : passes) {
        if (pass.color.a <= 0.001f) continue;
        float baseline = top - font.ascent(size);
        for (const auto& [from, to] : lines_) {
            const std::string_view line = s.substr(from, to - from);
            const float w = font.Measure(line, size);
            const float x = col == 0 ? e.rect.min.x : col == 1 ? e.rect.center().x - w * 0.5f : e.rect.max.x - w;
            // Whole pixel positions keep the glyphs from blurring between pixels.
            font.Draw(batch, line, {std::round(x), std::round(baseline)}, size, pass.color, pass.mode);
            baseline -= lineH;
        }
    }
}

void UiPass::DrawIcon(const VectorIcon& icon, const Entry& e, Batch2D& batch) {
    glm::vec4 color = Tint(icon);
    color.a *= e.alpha;
    if (color.a <= 0.001f) return;
    UiShapes::Icon(batch, icon.icon, e.rect, color, icon.crossed);
}

void UiPass::DrawDial(const DialGauge& d, const Entry& e, Batch2D& batch) {
    // The smaller side sets the diameter, so the dial stays round and centred in a stretched rect.
    const float side = std::min(e.rect.size().x, e.rect.size().y);
    const glm::vec2 c = e.rect.center();
    const float R = side * 0.5f;
    auto withAlpha = [&](const Color& col) {
        glm::vec4 v = col.vec4();
        v.a *= e.alpha;
        return v;
    };
    const glm::vec4 lit = withAlpha(d.color), high = withAlpha(d.highColor);
    UiShapes::Disc(batch, c, R, withAlpha(d.faceColor));
    // Angles fall as the value rises, so a positive sweep turns clockwise. With a start of 225 and
    // a sweep of 270, a value of 0.5 points to 90, straight up.
    const float a0 = d.startAngle, a1 = d.startAngle - d.sweep;
    UiShapes::Arc(batch, c, R * 0.76f, R * 0.9f, a0, a1, withAlpha(d.trackColor));
    const float v = d.value();
    constexpr float kHigh = 0.75f;  // the arc turns to highColor past here
    if (v > 0) UiShapes::Arc(batch, c, R * 0.76f, R * 0.9f, a0, a0 - d.sweep * std::min(v, kHigh), lit);
    // Starts exactly where the first arc stops. At v = 0.9 and a sweep of 270, the normal colour
    // covers 202.5 degrees and the high colour runs from there to 243.
    if (v > kHigh) UiShapes::Arc(batch, c, R * 0.76f, R * 0.9f, a0 - d.sweep * kHigh, a0 - d.sweep * v, high);
    const int ticks = std::clamp(d.ticks, 0, 64);
    const glm::vec4 tickColor = withAlpha(d.needleColor) * glm::vec4(1, 1, 1, 0.8f);
    for (int i = 0; i < ticks; ++i) {
        // Dividing by ticks - 1 puts the first and last tick on the ends of the scale; a single
        // tick sits at the start and avoids 0 / 0.
        const float f = ticks > 1 ? static_cast<float>(i) / static_cast<float>(ticks - 1) : 0.0f;
        const float ang = glm::radians(a0 - d.sweep * f);
        const glm::vec2 dir(std::cos(ang), std::sin(ang));
        // Even ticks reach further in than odd ones, giving long and short marks in turn.
        const float inner = (i % 2 == 0) ? 0.58f : 0.64f;
        UiShapes::Line(batch, c + dir * (R * inner), c + dir * (R * 0.71f), std::max(1.5f, R * 0.035f), tickColor);
    }
    const float ang = glm::radians(a0 - d.sweep * v);
    const glm::vec2 dir(std::cos(ang), std::sin(ang));
    const glm::vec4 needle = withAlpha(d.needleColor);
    // The needle starts a little behind the centre for a short tail, and the hub drawn after it
    // covers the pivot.
    UiShapes::Line(batch, c - dir * (R * 0.12f), c + dir * (R * 0.8f), std::max(2.0f, R * 0.06f), needle);
    UiShapes::Disc(batch, c, R * 0.1f, needle);
}

void UiPass::DrawMap(const MiniMap& m, const Entry& e, Batch2D& batch) {
    // At least one segment is needed, and front() and back() below rely on the list not being
    // empty.
    if (m.points.size() < 2) return;
    glm::vec4 road = m.color.vec4(), casing = m.casingColor.vec4(), dot = m.markerColor.vec4();
    road.a *= e.alpha;
    casing.a *= e.alpha;
    dot.a *= e.alpha;
    const glm::vec2 o = e.rect.min, size = e.rect.size();
    const float w = std::max(1.0f, m.lineWidth * e.scale);
    // Each piece reaches half a width past its ends, so the bends close.
    auto strokes = [&](float width, const glm::vec4& col) {
        for (size_t i = 0; i + 1 < m.points.size(); ++i) {
            // Track points are fractions of the rect, so the track stretches with it.
            const glm::vec2 a = o + m.points[i] * size, b = o + m.points[i + 1] * size;
            const glm::vec2 d = b - a;
            const float len = glm::length(d);
            // Repeated points have no direction, and dividing by their length would give NaN
            // corners.
            if (len < 1e-3f) continue;
            const glm::vec2 ext = d / len * (width * 0.5f);
            UiShapes::Line(batch, a - ext, b + ext, width, col);
        }
    };
    // The casing is 4 reference pixels wider, so 2 show on each side. All of it goes down before
    // the road, or a later casing piece would cut across road already drawn.
    strokes(w + 4.0f * e.scale, casing);
    strokes(w, road);
    UiShapes::Disc(batch, o + m.points.front() * size, w * 0.9f, {0.3f, 0.95f, 0.4f, e.alpha});
    const glm::vec2 finish = o + m.points.back() * size;
    UiShapes::Icon(batch, IconShape::Flag, UiRect{finish - glm::vec2(w * 2.2f), finish + glm::vec2(w * 2.2f)},
                   {1, 1, 1, e.alpha}, false);
    if (m.showMarker) {
        // The clamp holds a marker that has left the mapped area at the border of the rect.
        const glm::vec2 p = o + glm::clamp(m.marker, glm::vec2(0), glm::vec2(1)) * size;
        UiShapes::Disc(batch, p, w * 1.5f, {1, 1, 1, e.alpha});
        UiShapes::Disc(batch, p, w * 1.1f, dot);
    }
}

void UiPass::DrawArt(const VectorArt& art, const Entry& e, Batch2D& batch) {
    const auto& v = art.vertices();
    const float side = std::min(e.rect.size().x, e.rect.size().y);
    // Vertices are fractions of a centred square, so the art keeps its proportions in any rect.
    const glm::vec2 o = e.rect.center() - glm::vec2(side * 0.5f);
    glm::vec4 tint = art.color.vec4();
    tint.a *= e.alpha;
    // Three vertices in a row form a triangle. Writing i + 2 < size() drops an incomplete last
    // triple and also holds for an empty list, where size() - 2 would wrap around.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        batch.Triangle(o + v[i].pos * side, o + v[i + 1].pos * side, o + v[i + 2].pos * side, v[i].color * tint,
                       v[i + 1].color * tint, v[i + 2].color * tint);
}

void UiPass::DrawCar(const CarSilhouette& car, const Entry& e, Batch2D& batch) {
    const auto& v = car.vertices();
    // Fit chooses the box, and the vertices are fractions of its width and height, scaled
    // separately.
    const UiRect box = car.Fit(e.rect);
    const glm::vec2 o = box.min, size = box.size();
    glm::vec4 tint = car.color.vec4();
    tint.a *= e.alpha;
    if (tint.a <= 0.001f) return;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        batch.Triangle(o + v[i].pos * size, o + v[i + 1].pos * size, o + v[i + 2].pos * size, v[i].color * tint,
                       v[i + 1].color * tint, v[i + 2].color * tint);
}

}  // namespace st
