#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/render/gl/GlProgram.h"

namespace st {

class Material;

// Draws the sky material behind everything: one screen-filling triangle at the far plane,
// drawn after the opaque meshes so only the uncovered pixels are shaded.
class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool Create(std::string& error);
    // `toSun` points from the ground to the sun; a fog colour with x < 0 means no fog.
    void Draw(const Material& sky, const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& toSun,
              const glm::vec3& fogColor);

private:
    GlProgram program_;
    GLuint vao_ = 0;
    GLint uInvViewProj_ = -1, uCamPos_ = -1, uTop_ = -1, uHorizon_ = -1, uBottom_ = -1, uExponent_ = -1;
    GLint uToSun_ = -1, uSunColor_ = -1, uSunSize_ = -1, uStars_ = -1, uFog_ = -1;
};

}  // namespace st
