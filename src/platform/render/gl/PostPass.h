#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/render/gl/GlProgram.h"

namespace st {

// Edge smoothing after the 3D views: they are drawn into an off-screen colour buffer, which one
// screen-filling pass then copies to the window, blending across the steps of high-contrast
// edges found from the picture's brightness (a fast approximate anti-aliasing). Far cheaper on
// a software rasteriser than multisampling every pixel.
class PostPass {
public:
    PostPass() = default;
    ~PostPass();
    PostPass(const PostPass&) = delete;
    PostPass& operator=(const PostPass&) = delete;

    bool Create(std::string& error);
    // Binds the off-screen buffer, (re)made at `size` when that changed. False if the driver
    // refuses it (then draw straight to the window).
    bool Begin(glm::ivec2 size);
    // Draws the smoothed picture into the window's framebuffer.
    void Resolve(glm::ivec2 size);

private:
    void Release();

    GlProgram program_;
    GLuint vao_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    bool broken_ = false;
    GLint uSource_ = -1, uTexel_ = -1;
};

}  // namespace st
