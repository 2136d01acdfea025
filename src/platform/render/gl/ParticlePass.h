#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.h"

namespace st {

class RenderWorld;

// Draws every particle system's particles as camera-facing quads: the blended ones, then the
// additive ones, two instanced draw calls per style of edge at most.
class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    bool Create(std::string& error);
    // Returns the number of particles drawn. Without `details` the systems marked as detail
    // (effects' extras) are left out.
    int Draw(const RenderWorld& world, const glm::mat4& viewProj, const glm::vec3& camRight, const glm::vec3& camUp,
             const glm::vec3& eye, int layerMask, bool details, int* drawCalls);

private:
    struct Instance {
        glm::vec4 centreSize;
        glm::vec4 color;
        float rotation;
        glm::vec3 streak;  // world-space streak (rain); zero for a round billboard
    };
    void Collect(const RenderWorld& world, int layerMask, bool additive, bool hard, bool details);

    GlProgram program_;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
    size_t capacity_ = 0;
    std::vector<Instance> data_;
    GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1, uHard_ = -1, uEye_ = -1;
};

}  // namespace st
