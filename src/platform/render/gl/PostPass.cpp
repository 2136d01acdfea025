/*
 * Holds an off-screen colour and depth target for the 3D picture and draws it to the window
 * through the smoothing shader. After Create, a frame calls Begin, draws its views, then calls
 * Resolve. Begin leaves the viewport and clearing to the caller.
 */
#include "platform/render/gl/PostPass.h"

#include "platform/core/Log.h"
#include "platform/render/gl/ShaderSources.h"

namespace st {

PostPass::~PostPass() {
    Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void PostPass::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed handles make a second call harmless, and the zero size makes the next Begin rebuild
    // the target.
    fbo_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool PostPass::Create(std::string& error) {
    if (!program_.Build("smooth edges", shaders::kPostVertex, shaders::kPostFragment, error)) return false;
    // Stays without attributes: the core profile needs a bound vertex array even though the shader
    // derives its corners from gl_VertexID.
    glGenVertexArrays(1, &vao_);
    uSource_ = program_.Uniform("uSource");
    uTexel_ = program_.Uniform("uTexel");
    return true;
}

bool PostPass::Begin(glm::ivec2 size) {
    if (broken_) return false;
    if (size != size_) {
        Release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, which this texture lacks. Linear filtering
        // also serves the shader's taps between texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: the off-screen buffer for edge smoothing is refused; edges stay hard");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            // Remembered for good, so a refused target is not retried and logged again every
            // frame.
            broken_ = true;
            return false;
        }
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void PostPass::Resolve(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(uSource_, 0);
    // Uses the target's size, not the window's: a 960x540 picture shown at 1920x1080 has steps of
    // 1/960 and 1/540.
    glUniform2f(uTexel_, 1.0f / static_cast<float>(size_.x), 1.0f / static_cast<float>(size_.y));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace st
