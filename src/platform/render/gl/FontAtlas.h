#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class Batch2D;

// A TrueType font baked once into a texture of signed-distance glyphs, so text stays sharp at
// every size the UI scales it to. Latin-1 plus a few symbols; anything else draws as '?'.
class FontAtlas {
public:
    struct Glyph {
        uint32_t codepoint = 0;
        glm::vec2 uvMin{0}, uvMax{0};  // bottom-left and top-right of the quad
        glm::vec2 offset{0};           // quad's bottom-left from the pen, at the base size, y up
        glm::vec2 size{0};
        float advance = 0;
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The DejaVu font the setup script installs (bold for the game's look); empty if absent.
    static std::string FindDefaultFont();
    bool Load(const std::string& ttfPath, std::string& error);

    GLuint texture() const { return texture_; }
    float baseSize() const { return base_; }
    float ascent(float size) const { return ascent_ * size / base_; }
    float descent(float size) const { return descent_ * size / base_; }  // negative
    // Width of one line of UTF-8 text at `size` pixels.
    float Measure(std::string_view utf8, float size) const;
    // Draws one line with its baseline starting at `pen`.
    // `mode` is Batch2D::Text, TextOutline or TextGlow (an int here to keep Batch2D out of the header).
    void Draw(Batch2D& batch, std::string_view utf8, glm::vec2 pen, float size, const glm::vec4& color,
              int mode = 1) const;

    // Reads one code point from UTF-8, advancing `i`; bad bytes read as '?'.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    const Glyph* Find(uint32_t cp) const;
    std::vector<Glyph> glyphs_;  // sorted by code point
    const Glyph* fallback_ = nullptr;
    GLuint texture_ = 0;
    float base_ = 48.0f;
    float ascent_ = 0, descent_ = 0;
};

}  // namespace st
