/*
 * Fills the pixels no mesh has covered with a sky shaded from a material's colours. Create has to
 * succeed once before Draw, which uploads the frame's values and draws three vertices with no
 * vertex buffer.
 */
#include "platform/render/gl/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Material.h"
#include "platform/render/gl/ShaderSources.h"

namespace st {

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::Create(std::string& error) {
    if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    // No attributes are attached, but a core profile context refuses to draw without a bound
    // vertex array.
    glGenVertexArrays(1, &vao_);
    uInvViewProj_ = program_.Uniform("uInvViewProj");
    uCamPos_ = program_.Uniform("uCamPos");
    uTop_ = program_.Uniform("uTop");
    uHorizon_ = program_.Uniform("uHorizon");
    uBottom_ = program_.Uniform("uBottom");
    uExponent_ = program_.Uniform("uExponent");
    uToSun_ = program_.Uniform("uToSun");
    uSunColor_ = program_.Uniform("uSunColor");
    uSunSize_ = program_.Uniform("uSunSize");
    uStars_ = program_.Uniform("uStars");
    uFog_ = program_.Uniform("uFogColor");
    return true;
}

void SkyPass::Draw(const Material& sky, const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& toSun,
                   const glm::vec3& fogColor) {
    program_.Use();
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(uInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(uCamPos_, 1, glm::value_ptr(eye));
    glUniform3fv(uTop_, 1, glm::value_ptr(sky.skyTop));
    glUniform3fv(uHorizon_, 1, glm::value_ptr(sky.skyHorizon));
    glUniform3fv(uBottom_, 1, glm::value_ptr(sky.skyBottom));
    glUniform1f(uExponent_, sky.skyExponent);
    glUniform3fv(uToSun_, 1, glm::value_ptr(toSun));
    glUniform3fv(uSunColor_, 1, glm::value_ptr(sky.sunColor));
    glUniform1f(uSunSize_, sky.sunSize);
    glUniform1i(uStars_, sky.stars ? 1 : 0);
    glUniform3fv(uFog_, 1, glm::value_ptr(fogColor));
    // A triangle at the far plane has the same depth as a buffer cleared to 1, which GL_LESS would
    // reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Puts back fixed values, not the ones found on entry, so later passes start with depth writes
    // on and GL_LESS.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace st
