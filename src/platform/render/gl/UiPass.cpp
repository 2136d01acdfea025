#include "platform/render/gl/UiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace st {
namespace {
// Button tints over the graphic's colour, the usual ones.
constexpr glm::vec4 kHover{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 kPressed{0.72f, 0.72f, 0.72f, 1.0f};
constexpr glm::vec4 kDisabled{0.75f, 0.75f, 0.75f, 0.55f};

// A point on the rect's border in the direction `deg` (0 right, 90 up), measured in the unit
// square so corners sit at 45 degrees, as radial fills run.
glm::vec2 BorderPoint(const UiRect& r, float deg, glm::vec2& uv) {
    const float a = glm::radians(deg);
    glm::vec2 d(std::cos(a), std::sin(a));
    d /= std::max(std::fabs(d.x), std::fabs(d.y));
    uv = d * 0.5f + 0.5f;
    return r.center() + d * r.size() * 0.5f;
}
}  // namespace

UiPass::UiPass() {
    entries_.reserve(512);
    lines_.reserve(32);
}

void UiPass::Visit(GameObject& go, const UiRect& rect, glm::vec2 scale, float alpha, const Canvas* sortCanvas,
                   size_t canvasIndex, float screenScale) {
    if (!go.activeInHierarchy() || go.destroyed()) return;
    if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled()) sortCanvas = c;
    const size_t order = drawIndex_++;
    if (alpha > 0.001f)
        if (const Graphic* gr = go.GetComponent<Graphic>(); gr && gr->enabled() && !rect.empty())
            entries_.push_back(Entry{gr, rect.Scaled(screenScale), alpha, screenScale, sortCanvas->sortOrder, canvasIndex, order});
    for (Transform* ch : go.transform().children()) {
        GameObject& child = ch->gameObject();
        glm::vec2 s = scale;
        const UiRect r = RectTransform::Layout(child.GetComponent<RectTransform>(), glm::vec2(child.transform().localScale()),
                                               rect, s);
        Visit(child, r, s, alpha, sortCanvas, canvasIndex, screenScale);
    }
}

glm::vec4 UiPass::Tint(const Graphic& g) const {
    glm::vec4 c = g.color.vec4();
    const Button* b = g.gameObject().GetComponent<Button>();
    if (!b || !b->enabled()) return c;
    if (!b->CanPress()) return c * kDisabled;
    if (b->isPressed()) return c * kPressed;
    if (hovered_.get() == b) return c * kHover;
    return c;
}

void UiPass::Draw(Runtime& rt, Batch2D& batch, const FontAtlas* font, GlTextureCache& textures, const glm::vec2* mouse) {
    entries_.clear();
    drawIndex_ = 0;
    size_t canvasIndex = 0;
    for (Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
        for (const auto& obj : scene->objects()) {
            GameObject& go = *obj;
            if (go.destroyed() || !go.activeInHierarchy()) continue;
            const Canvas* c = go.GetComponent<Canvas>();
            if (!c || !c->enabled() || Canvas::RootOf(go) != c) continue;
            Visit(go, UiRect{{0, 0}, c->size()}, glm::vec2(1), 1.0f, c, canvasIndex++, c->scaleFactor());
        }
    // The keys are unique, so a plain sort keeps the order stable (and needs no buffer).
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex < b.canvasIndex;
        return a.drawIndex < b.drawIndex;
    });
    // Hover: asked again when the mouse moves.
    if (!mouse) {
        hovered_.reset();
        lastMouse_ = glm::vec2(-1);
    } else if (*mouse != lastMouse_) {
        lastMouse_ = *mouse;
        EventSystem* es = EventSystem::Get();
        hovered_ = es ? es->ButtonAt(*mouse) : nullptr;
    }
    drawn_ = 0;
    for (const Entry& e : entries_) {
        if (const auto* img = dynamic_cast<const Image*>(e.graphic)) DrawImage(*img, e, batch, textures);
        else if (const auto* txt = dynamic_cast<const Text*>(e.graphic); txt && font) DrawText(*txt, e, batch, *font);
        ++drawn_;
    }
}

void UiPass::DrawImage(const Image& img, const Entry& e, Batch2D& batch, GlTextureCache& textures) {
    glm::vec4 color = Tint(img);
    color.a *= e.alpha;
    if (color.a <= 0.001f) return;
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
    const float amount = filled ? img.fillAmount() : 1.0f;
    if (amount <= 0.0f) return;
    if (!filled || img.fillMethod != FillMethod::Radial360) {
        glm::vec2 uvMin(0), uvMax(1);
        if (filled) {
            const int axis = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
            const float extent = (r.max[axis] - r.min[axis]) * amount;
            if (img.effectiveFillOrigin() == 0) {
                r.max[axis] = r.min[axis] + extent;
                uvMax[axis] = amount;
            } else {
                r.min[axis] = r.max[axis] - extent;
                uvMin[axis] = 1 - amount;
            }
        }
        const glm::vec2 p[4] = {{r.min.x, r.min.y}, {r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}};
        const glm::vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
        batch.Quad(p, uv, color, mode, tex);
        return;
    }
    // Radial: a fan from the centre, cut at every 45 degrees where the border turns a corner
    // or crosses an axis, so each triangle lies along one straight piece of the border.
    constexpr float origins[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = origins[img.effectiveFillOrigin()];
    const float sweep = 360.0f * amount * (img.fillClockwise ? -1.0f : 1.0f);
    const float end = start + sweep;
    const float step = sweep < 0 ? -45.0f : 45.0f;
    float a = start;
    glm::vec2 uvA, uvB;
    glm::vec2 pa = BorderPoint(r, a, uvA);
    const glm::vec2 c = r.center();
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
    if (color.a <= 0.001f) return;
    const float size = static_cast<float>(t.fontSize()) * e.scale;
    const float width = e.rect.size().x;
    const std::string_view s = t.text;
    // Lines: at each '\n', and greedily wrapped at spaces where a line would run past the rect.
    lines_.clear();
    size_t hard = 0;
    while (hard <= s.size()) {
        size_t hardEnd = s.find('\n', hard);
        if (hardEnd == std::string_view::npos) hardEnd = s.size();
        size_t pos = hard;
        do {
            size_t fit = std::string_view::npos;
            for (size_t i = pos;;) {
                size_t wordEnd = s.find(' ', i);
                if (wordEnd == std::string_view::npos || wordEnd > hardEnd) wordEnd = hardEnd;
                if (fit != std::string_view::npos && font.Measure(s.substr(pos, wordEnd - pos), size) > width) break;
                fit = wordEnd;
                if (wordEnd >= hardEnd) break;
                i = wordEnd + 1;
            }
            lines_.emplace_back(pos, fit);
            pos = fit + 1;
        } while (pos < hardEnd);
        hard = hardEnd + 1;
    }
    const float lineH = size * 1.15f;
    const float blockH = lineH * static_cast<float>(lines_.size() - 1) + (font.ascent(size) - font.descent(size));
    const int a = static_cast<int>(t.alignment);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row == 0 ? e.rect.max.y : row == 1 ? e.rect.center().y + blockH * 0.5f : e.rect.min.y + blockH;
    float baseline = top - font.ascent(size);
    for (const auto& [from, to] : lines_) {
        const std::string_view line = s.substr(from, to - from);
        const float w = font.Measure(line, size);
        const float x = col == 0 ? e.rect.min.x : col == 1 ? e.rect.center().x - w * 0.5f : e.rect.max.x - w;
        font.Draw(batch, line, {std::round(x), std::round(baseline)}, size, color);
        baseline -= lineH;
    }
}

}  // namespace st
