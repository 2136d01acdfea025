/*
 * Bakes a TrueType file into one texture of distance values and lays out text from the stored
 * metrics. Load renders each glyph at the base size, packs the bitmaps in rows, sorts the glyph
 * list and uploads the texture; it should run once per object, with a GL context current. Measure
 * and Draw then walk the text through NextCodepoint and Find and scale by size / base, so a
 * measured width matches how far Draw moves the pen. Neither applies kerning or breaks lines.
 */
#include "platform/render/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/gl/Batch2D.h"

namespace st {

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::string FontAtlas::FindDefaultFont() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};
    // The first path that exists wins, so the order is the order of preference.
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) return c;
    return {};
}

// Needs i < s.size() on entry. It moves on by at least one byte even for bad input, so loops over
// a string end.
uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 further bytes. The
    // bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed; the next call reads it as a new
        // start.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // The font info points into ttf instead of copying it, so ttf must live until the last glyph
    // is made.
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "cannot read the font " + path;
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, base_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;

    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2022u, 0x2026u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x20ACu, 0x25B6u, 0x25C0u, 0x2605u, 0x2606u,
                       0x266Au, 0x266Bu, 0x2713u, 0x2715u, 0x2764u})
        cps.push_back(c);

    constexpr int W = 1024, H = 1024, pad = 5;
    std::vector<unsigned char> atlas(static_cast<size_t>(W) * H, 0);
    int x = 1, y = 1, rowH = 0;
    for (uint32_t cp : cps) {
        // Characters the font lacks are left out here and draw as the fallback later. The space is
        // kept for its advance.
        if (cp != ' ' && !stbtt_FindGlyphIndex(&font, static_cast<int>(cp))) continue;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(cp), &adv, &lsb);
        Glyph g;
        g.codepoint = cp;
        g.advance = static_cast<float>(adv) * scale;
        int w = 0, h = 0, xo = 0, yo = 0;
        // The outline sits at 128 and the value changes by 128 / 5 = 25.6 per pixel, so it reaches
        // 0 just at the edge of the 5 pixel padding.
        unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, static_cast<int>(cp), pad, 128, 128.0f / pad, &w, &h, &xo, &yo);
        if (sdf && w > 0 && h > 0) {
            // Starts a new row below the tallest glyph of this one. The one-pixel gaps keep linear
            // filtering from picking up a neighbour.
            if (x + w + 1 > W) {
                x = 1;
                y += rowH + 1;
                rowH = 0;
            }
            if (y + h + 1 > H) {
                stbtt_FreeSDF(sdf, nullptr);
                break;  // the atlas is full; the rest falls back to '?'
            }
            for (int r = 0; r < h; ++r)
                std::copy_n(sdf + static_cast<size_t>(r) * static_cast<size_t>(w), w,
                            atlas.begin() + static_cast<std::ptrdiff_t>((y + r) * W + x));
            // Bitmap rows run top down; the quad's bottom samples the bitmap's last row.
            g.uvMin = glm::vec2(static_cast<float>(x) / W, static_cast<float>(y + h) / H);
            g.uvMax = glm::vec2(static_cast<float>(x + w) / W, static_cast<float>(y) / H);
            // The bitmap's yo counts downwards from the baseline to its top, so the bottom with y
            // up is -(yo + h): yo = -40 and h = 45 put it 5 pixels below the baseline.
            g.offset = glm::vec2(static_cast<float>(xo), -static_cast<float>(yo + h));
            g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
            x += w + 1;
            rowH = std::max(rowH, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        // Glyphs without a bitmap, such as the space, are stored too, with size zero and their
        // advance.
        glyphs_.push_back(g);
    }
    // Find's binary search relies on this order.
    std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    // A pointer into glyphs_, so it is taken after the sort, and the list must not change
    // afterwards.
    fallback_ = Find('?');
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, W, H, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t cp) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    // A miss gives the '?' glyph, or null when the font has none; callers have to check.
    if (it != glyphs_.end() && it->codepoint == cp) return &*it;
    return fallback_;
}

float FontAtlas::Measure(std::string_view s, float size) const {
    float w = 0;
    for (size_t i = 0; i < s.size();)
        if (const Glyph* g = Find(NextCodepoint(s, i))) w += g->advance;
    // Advances are stored at the base size of 48: a sum of 96 at size 24 gives 48 pixels.
    return w * size / base_;
}

void FontAtlas::Draw(Batch2D& batch, std::string_view s, glm::vec2 pen, float size, const glm::vec4& color,
                     int mode) const {
    const float k = size / base_;
    for (size_t i = 0; i < s.size();) {
        const Glyph* g = Find(NextCodepoint(s, i));
        if (!g) continue;
        // A space has no quad and just moves the pen.
        if (g->size.x > 0) {
            const glm::vec2 a = pen + g->offset * k, b = a + g->size * k;
            const glm::vec2 p[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
            const glm::vec2 uv[4] = {{g->uvMin.x, g->uvMin.y}, {g->uvMax.x, g->uvMin.y}, {g->uvMax.x, g->uvMax.y},
                                     {g->uvMin.x, g->uvMax.y}};
            batch.Quad(p, uv, color, static_cast<Batch2D::Mode>(mode));
        }
        pen.x += g->advance * k;
    }
}

}  // namespace st
