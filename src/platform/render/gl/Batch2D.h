#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.h"

namespace st {

// Screen-space triangles in pixels (origin bottom-left): plain colour, text from the font
// atlas, or an image. Everything goes into one vertex buffer and out in as few draw calls as
// the images allow.
class Batch2D {
public:
    // TextOutline and TextGlow read the font atlas like Text, with the glyph edge pushed out
    // (a hard rim drawn under the letters, or a soft halo).
    enum Mode { Solid = 0, Text = 1, Picture = 2, TextOutline = 3, TextGlow = 4 };

    Batch2D() = default;
    ~Batch2D();
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    bool Create(std::string& error);
    void Begin(glm::ivec2 screen, GLuint fontTexture);
    void End();

    void Rect(glm::vec2 min, glm::vec2 max, const glm::vec4& color);
    // Corners bottom-left, bottom-right, top-right, top-left.
    void Quad(const glm::vec2 p[4], const glm::vec2 uv[4], const glm::vec4& color, Mode mode, GLuint image = 0);
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, const glm::vec4& color,
                  Mode mode, GLuint image = 0);
    // A plain-colour triangle with a colour per corner (gradients, soft edges).
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& ca, const glm::vec4& cb, const glm::vec4& cc);
    int drawCalls() const { return calls_; }

private:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        uint8_t color[4];
        float mode;
    };
    void Push(glm::vec2 p, glm::vec2 uv, const glm::vec4& color, Mode mode);
    void UseImage(GLuint image);
    void Flush();

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    GLuint font_ = 0, image_ = 0;
    GLint uScreen_ = -1, uFont_ = -1, uImage_ = -1;
    glm::ivec2 screen_{1, 1};
    int calls_ = 0;
};

}  // namespace st
