/*
 * Gathers the particles of the systems that pass its filters into one CPU array, uploads it once
 * and draws it as instanced quads. Create builds the shader, the shared quad and the vertex array,
 * and has to succeed before Draw. Draw runs Collect once per style, so the array falls into three
 * contiguous ranges, each drawn with its own blend state.
 */
#include "platform/render/gl/ParticlePass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/ShaderSources.h"

namespace st {

ParticlePass::~ParticlePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (corners_) glDeleteBuffers(1, &corners_);
    if (instances_) glDeleteBuffers(1, &instances_);
}

bool ParticlePass::Create(std::string& error) {
    if (!program_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uRight_ = program_.Uniform("uCamRight");
    uUp_ = program_.Uniform("uCamUp");
    uHard_ = program_.Uniform("uHard");
    uEye_ = program_.Uniform("uEye");
    // A unit quad centred on the origin, in triangle strip order; the vertex shader scales it by
    // the particle's size.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Divisor 1 advances these attributes once per particle instead of once per corner. Their
    // pointers are set in Draw, because they depend on where each range starts.
    for (GLuint i = 1; i <= 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    data_.reserve(4096);
    return true;
}

// Appends to data_ without clearing it, so the order of the calls decides the order of the ranges.
void ParticlePass::Collect(const RenderWorld& world, int layerMask, bool additive, bool hard, bool details) {
    for (ParticleSystem* ps : world.particleSystems()) {
        if (ps->additive() != additive || ps->hardEdged() != hard || ps->particleCount() == 0) continue;
        if (ps->detail && !details) continue;
        if (!(layerMask & (1 << ps->gameObject().layer()))) continue;
        const bool local = ps->simulationSpace == ParticleSpace::Local;
        const glm::mat4 toWorld = local ? ps->transform().localToWorldMatrix() : glm::mat4(1);
        for (const Particle& p : ps->particles()) {
            const glm::vec3 pos = local ? glm::vec3(toWorld * glm::vec4(p.position, 1)) : p.position;
            const glm::vec4 c = ps->ColorOf(p);
            if (c.a <= 0.003f) continue;
            glm::vec3 streak = ps->StreakOf(p);
            // w = 0 lets the system's rotation and scale act on the streak but not its
            // translation: it is a direction, not a point.
            if (local) streak = glm::vec3(toWorld * glm::vec4(streak, 0));
            data_.push_back(Instance{glm::vec4(pos, ps->SizeOf(p)), c, p.rotation, streak});
        }
    }
}

int ParticlePass::Draw(const RenderWorld& world, const glm::mat4& viewProj, const glm::vec3& camRight,
                       const glm::vec3& camUp, const glm::vec3& eye, int layerMask, bool details, int* drawCalls) {
    if (world.particleSystems().empty()) return 0;
    // Blended soft, blended hard (confetti), then additive.
    data_.clear();
    // Range boundaries: with 10 soft, 0 hard and 5 additive particles they are 0, 10, 10, 15, and
    // the empty middle range is skipped.
    size_t splits[4] = {0, 0, 0, 0};
    Collect(world, layerMask, false, false, details);
    splits[1] = data_.size();
    Collect(world, layerMask, false, true, details);
    splits[2] = data_.size();
    Collect(world, layerMask, true, false, details);
    Collect(world, layerMask, true, true, details);
    splits[3] = data_.size();
    if (data_.empty()) return 0;
    const size_t bytes = data_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // At least doubling keeps reallocations rare: at 4800 bytes, a need for 5760 raises the
    // capacity to 9600.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Passing null gives the buffer fresh storage, so the upload need not wait for draws still
    // reading last frame's particles.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data_.data());

    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uRight_, 1, glm::value_ptr(camRight));
    glUniform3fv(uUp_, 1, glm::value_ptr(camUp));
    glUniform3fv(uEye_, 1, glm::value_ptr(eye));
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    // Particles are still tested against the scene's depth but write none, or the transparent
    // parts of one quad would cut holes in those behind it.
    glDepthMask(GL_FALSE);
    // The shader builds streak quads with the opposite winding to round billboards, so culling
    // would drop one of the two kinds.
    glDisable(GL_CULL_FACE);
    for (int part = 0; part < 3; ++part) {
        const size_t first = splits[part], count = splits[part + 1] - splits[part];
        if (!count) continue;
        glUniform1i(uHard_, part == 1 ? 1 : 0);
        if (part == 2) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The draw call has no base instance parameter, so the attribute pointers are moved to the
        // range's first particle instead. They read from instances_, which is still bound from the
        // upload.
        const size_t base = first * sizeof(Instance);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, centreSize)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, rotation)));
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, streak)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        if (drawCalls) ++*drawCalls;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(data_.size());
}

}  // namespace st
