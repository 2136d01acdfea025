/*
 * Renders the scene's depth as seen from the light, for the lit shader to compare against. Create
 * makes the depth texture and its framebuffer once; Fit then computes the light's matrix for the
 * current camera, and casters are drawn with that matrix between Begin and End.
 */
#include "platform/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace st {

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Create(int size, std::string& error) {
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes lookups return the result of a depth comparison rather than the depth, as the shader's
    // sampler2DShadow requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off for this
    // framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) error = "the shadow map framebuffer is incomplete";
    return ok;
}

void ShadowMap::Fit(const Light& light, const Camera& cam, float aspect) {
    const Transform& ct = cam.transform();
    const glm::vec3 eye = ct.position(), fwd = ct.forward(), right = ct.right(), up = ct.up();
    const float n = std::max(cam.nearClipPlane, 0.01f);
    // The upper bound is kept at n + 1 or more, since std::clamp needs ordered limits. With near
    // 0.3, far 60 and a shadow distance of 100, f is 60.
    const float f = std::clamp(light.shadowDistance, n + 1.0f, std::max(cam.farClipPlane, n + 1.0f));
    const float ty = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tx = ty * aspect;
    // A sphere around the slice of the view that gets shadows: its size does not change as the
    // camera turns, so the map's texels stay the same size.
    glm::vec3 centre;
    float radius = 0;
    if (cam.shadowFocusRadius > 0) {
        // Around the car, shifted a little ahead of it along the view: every texel of the map is
        // spent where the player looks, so the car's own shadow stays crisp.
        radius = std::clamp(cam.shadowFocusRadius, 4.0f, 400.0f);
        glm::vec3 ahead(fwd.x, 0, fwd.z);
        // Close to zero when the camera looks straight up or down; the centre then stays on the
        // focus instead of dividing by zero.
        const float len = glm::length(ahead);
        centre = cam.shadowFocus + (len > 1e-3f ? ahead / len * (radius * 0.35f) : glm::vec3(0));
    } else {
        const float mid = (n + f) * 0.5f;
        centre = eye + fwd * mid;
        for (float d : {n, f})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const glm::vec3 c = eye + fwd * d + right * (sx * tx * d) + up * (sy * ty * d);
                    radius = std::max(radius, glm::length(c - centre));
                }
    }
    // Whole units absorb small rounding differences that would otherwise change the texel size
    // from frame to frame.
    radius = std::ceil(radius);
    const glm::mat4 rot = glm::mat4_cast(light.transform().rotation());
    // Turns the world into the light's axes and flips Z, because an OpenGL projection looks down
    // negative Z.
    const glm::mat4 view0 = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(rot);
    const glm::vec3 c = glm::vec3(view0 * glm::vec4(centre, 1));
    const float texel = 2.0f * radius / static_cast<float>(std::max(size_, 1));
    // Moves the centre in whole texels, or shadow edges would shimmer as the camera travels. With
    // radius 64 and a 2048 map a texel is 0.0625, so 10.03 snaps to 10.0.
    const glm::vec2 snapped(std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel);
    const float back = radius + 150.0f;  // casters behind the view (tall ramps, hills) still cast
    // Puts the centre at depth back: for radius 64 that is 214, the sphere spans 150 to 278 and
    // the far plane lies at 288.
    const glm::mat4 view = glm::translate(glm::mat4(1), glm::vec3(-snapped.x, -snapped.y, -c.z - back)) * view0;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius + 10.0f);
    viewProj_ = proj * view;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so writes must be on before clearing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
}

// The viewport keeps the map's size, so whatever draws next has to set its own.
void ShadowMap::End() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace st
