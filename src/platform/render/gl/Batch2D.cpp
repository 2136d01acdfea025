/*
 * Collects triangles in CPU memory and draws them with one shader and one vertex buffer. After
 * Create has succeeded, a frame runs from Begin through the shape calls, which append vertices by
 * way of Push, to End, which flushes what is left. A change of picture flushes early, because one
 * draw call has one image bound. Shapes are blended in the order they were added, so later ones
 * lie on top. The GL context must be current throughout, and in the destructor too.
 */
#include "platform/render/gl/Batch2D.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl/ShaderSources.h"

namespace st {

Batch2D::~Batch2D() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool Batch2D::Create(std::string& error) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uFont_ = program_.Uniform("uFont");
    uImage_ = program_.Uniform("uImage");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so vbo_ has to be bound before the
    // attribute calls.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE makes the shader see the bytes 0..255 as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    vertices_.reserve(16384);
    return true;
}

void Batch2D::Begin(glm::ivec2 screen, GLuint fontTexture) {
    // At least 1 x 1, so that the size sent to the shader is never zero.
    screen_ = glm::max(screen, glm::ivec2(1));
    font_ = fontTexture;
    image_ = 0;
    calls_ = 0;
    vertices_.clear();
}

void Batch2D::Push(glm::vec2 p, glm::vec2 uv, const glm::vec4& c, Mode mode) {
    Vertex v;
    v.pos = p;
    v.uv = uv;
    // Adding 0.5 rounds to the nearest step: 0.5 * 255 + 0.5 gives 128.
    for (int i = 0; i < 4; ++i) v.color[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    v.mode = static_cast<float>(mode);
    vertices_.push_back(v);
}

void Batch2D::UseImage(GLuint image) {
    if (image == image_) return;
    // Must come before image_ changes: the waiting vertices belong to the old picture. Text and
    // plain shapes never get here, so they can share a draw call with a picture.
    Flush();
    image_ = image;
}

void Batch2D::Rect(glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
    const glm::vec2 p[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Quad(p, uv, color, Solid);
}

void Batch2D::Quad(const glm::vec2 p[4], const glm::vec2 uv[4], const glm::vec4& color, Mode mode, GLuint image) {
    // Tested before UseImage, so an invisible picture does not split the batch.
    if (color.a <= 0.0f) return;
    if (mode == Picture) UseImage(image);
    Push(p[0], uv[0], color, mode);
    Push(p[1], uv[1], color, mode);
    Push(p[2], uv[2], color, mode);
    Push(p[0], uv[0], color, mode);
    Push(p[2], uv[2], color, mode);
    Push(p[3], uv[3], color, mode);
}

void Batch2D::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                       const glm::vec4& color, Mode mode, GLuint image) {
    if (color.a <= 0.0f) return;
    if (mode == Picture) UseImage(image);
    Push(a, ua, color, mode);
    Push(b, ub, color, mode);
    Push(c, uc, color, mode);
}

void Batch2D::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& ca, const glm::vec4& cb,
                       const glm::vec4& cc) {
    // Skipped just when all three corners are clear; a triangle fading out towards one corner
    // still has to be drawn.
    if (ca.a <= 0.0f && cb.a <= 0.0f && cc.a <= 0.0f) return;
    Push(a, {0, 0}, ca, Solid);
    Push(b, {0, 0}, cb, Solid);
    Push(c, {0, 0}, cc, Solid);
}

void Batch2D::Flush() {
    if (vertices_.empty()) return;
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    glUniform1i(uFont_, 0);
    glUniform1i(uImage_, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    glActiveTexture(GL_TEXTURE1);
    // With no picture chosen, the font texture takes this unit too.
    glBindTexture(GL_TEXTURE_2D, image_ ? image_ : font_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Grows to at least double, so a slowly growing batch does not resize each time: from 100 KB,
    // a need for 120 KB gives 200 KB, and a need for 500 KB gives 500 KB.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Passing null asks for fresh storage, so the driver need not wait for an earlier draw that
    // still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    ++calls_;
    vertices_.clear();
}

void Batch2D::End() {
    Flush();
    // Sets fixed values and does not restore what was there before: blending ends up off, depth
    // test and culling on.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace st
