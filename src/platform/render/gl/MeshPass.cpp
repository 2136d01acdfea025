/*
 * Draws the runs of a DrawList with instancing, one GL call per run. Upload puts the list's model
 * matrices in a shared buffer, and each run reads its own stretch of them through
 * GlMeshCache::Bind. Draw picks a shader variant and material for each run and must be called for
 * the opaque runs before the transparent ones of the same list. DrawShadows fills the same buffer
 * with the casters and uses a depth shader of its own.
 */
#include "platform/render/gl/MeshPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/ShaderSources.h"

namespace st {

// The cache's vertex arrays refer to the instance buffer, so they go first. The cache does not
// delete that buffer itself.
MeshPass::~MeshPass() {
    meshes_.reset();
    if (instances_) glDeleteBuffers(1, &instances_);
}

// The texture cache is kept by pointer and must outlive this pass. On failure `error` comes from
// the program that did not build.
bool MeshPass::Create(GlTextureCache& textures, int shadowTaps, std::string& error) {
    textures_ = &textures;
    // Any count other than 1 becomes 4.
    const std::string taps = std::to_string(shadowTaps == 1 ? 1 : 4);
    const char* names[kVariants] = {"unlit", "lit", "lit with shadows"};
    const std::string defines[kVariants] = {"#define UNLIT 1\n#define SHADOWS 0\n", "#define UNLIT 0\n#define SHADOWS 0\n",
                                            "#define UNLIT 0\n#define SHADOWS " + taps + "\n"};
    for (int v = 0; v < kVariants; ++v) {
        // GLSL wants #version first, so the defines go between it and the shared source.
        const std::string fragment = "#version 330 core\n" + defines[v] + shaders::kLitFragment;
        if (!lit_[v].Build(names[v], shaders::kLitVertex, fragment.c_str(), error)) return false;
        const GlProgram& p = lit_[v];
        // The order must match the fields of Uniforms. A name the variant does not use gives -1,
        // which the glUniform calls silently ignore.
        u_[v] = {p.Uniform("uViewProj"), p.Uniform("uLightViewProj"), p.Uniform("uColor"), p.Uniform("uEmission"),
                 p.Uniform("uGloss"), p.Uniform("uMainTex"), p.Uniform("uMainST"), p.Uniform("uWorldUV"),
                 p.Uniform("uWorldUVScale"), p.Uniform("uWave"), p.Uniform("uSunDir"), p.Uniform("uSunColor"),
                 p.Uniform("uAmbient"), p.Uniform("uAmbientGround"), p.Uniform("uShadowMap"), p.Uniform("uShadowStrength"),
                 p.Uniform("uShadowTexel"), p.Uniform("uCamPos"), p.Uniform("uFog"), p.Uniform("uFogColor"),
                 p.Uniform("uFogRange")};
    }
    if (!shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    glGenBuffers(1, &instances_);
    // The cache copies the buffer's name, so the buffer has to be generated before it.
    meshes_ = std::make_unique<GlMeshCache>(instances_);
    uShadowViewProj_ = shadow_.Uniform("uLightViewProj");
    return true;
}

void MeshPass::Upload(const DrawList& list) {
    const auto& m = list.matrices();
    const size_t bytes = m.size() * sizeof(glm::mat4);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    if (bytes > capacity_) {
        // At least doubling keeps regrowth rare: with room for 6400 bytes, a need of 8000
        // allocates 12800.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old contents so the driver need not wait for the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.data());
}

// Makes the variant current and sets the values shared by all its materials the first time it is
// used in a Draw. Uniforms stay with their program, so switching back to a variant needs no second
// upload.
const MeshPass::Uniforms& MeshPass::Use(Variant v, const glm::mat4& viewProj, const glm::vec3& eye,
                                        const SceneLighting& light) {
    lit_[v].Use();
    const Uniforms& u = u_[v];
    if (frameSet_[v]) return u;
    frameSet_[v] = true;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(light.lightViewProj));
    glUniform3fv(u.sunDir, 1, glm::value_ptr(light.sunDir));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(light.sunColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(light.ambientGround));
    glUniform3fv(u.camPos, 1, glm::value_ptr(eye));
    glUniform1f(u.fog, light.fog ? 1.0f : 0.0f);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(light.fogColor));
    glUniform2fv(u.fogRange, 1, glm::value_ptr(light.fogRange));
    glUniform1f(u.shadowStrength, light.shadowStrength);
    glUniform1f(u.shadowTexel, light.shadowTexel);
    glUniform1i(u.mainTex, 0);
    glUniform1i(u.shadowMap, 1);
    return u;
}

// Sets what differs between materials. The program that `u` belongs to must be in use.
void MeshPass::ApplyMaterial(const Uniforms& u, const Material& m, const SceneLighting& light) {
    glUniform4fv(u.color, 1, glm::value_ptr(m.color));
    glUniform3fv(u.emission, 1, glm::value_ptr(m.emission));
    glUniform1f(u.gloss, m.glossiness);
    const glm::vec4 st(m.mainTextureScale, m.mainTextureOffset);
    glUniform4fv(u.mainST, 1, glm::value_ptr(st));
    glUniform1i(u.worldUV, m.worldUV ? 1 : 0);
    glUniform1f(u.worldUVScale, m.worldUVScale);
    // The wave's height comes from the material, its time from the frame's wrapped clock.
    glUniform2f(u.wave, m.waveHeight, light.time);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_->Get(m.mainTexture()));
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    switch (m.blend) {
        case MaterialBlend::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        default: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

int MeshPass::Draw(const DrawList& list, bool transparent, const glm::mat4& viewProj, const glm::vec3& eye,
                   const SceneLighting& light) {
    // The matrices of both kinds of run go up with the opaque call, even when it has no runs to
    // draw. The transparent call relies on them still being there.
    if (!transparent) Upload(list);
    if (list.runs().empty()) return 0;
    // Camera and light may differ from the last call, so each variant has to send its shared
    // values again.
    for (bool& set : frameSet_) set = false;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, light.shadowMap);
    const Material* current = nullptr;
    bool currentShadows = true;
    // kVariants is no real variant, so the first run drawn always selects a program. The null
    // material likewise forces ApplyMaterial.
    Variant variant = kVariants;
    const Uniforms* u = nullptr;
    bool blending = false;
    int calls = 0;
    for (const DrawRun& run : list.runs()) {
        if (run.transparent != transparent) continue;
        const DrawItem& head = list.items()[run.first];
        if (run.transparent != blending) {
            blending = run.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                // Transparent surfaces still test depth but do not write it, so one does not hide
                // another drawn later behind it.
                glDepthMask(GL_FALSE);
            }
        }
        // Runs that share a material and shadow setting skip all of this. A change in shadow
        // setting alone can still switch the variant.
        if (head.material != current || head.receiveShadows != currentShadows) {
            current = head.material;
            currentShadows = head.receiveShadows;
            // Unlit wins over everything. A lit material gets shadows only if both the camera and
            // the object allow them.
            const Variant v = current->shader == MaterialShader::Unlit ? kUnlit
                              : light.shadows && currentShadows  ? kShadowed
                                                                 : kLit;
            if (v != variant) {
                variant = v;
                u = &Use(v, viewProj, eye, light);
            }
            ApplyMaterial(*u, *current, light);
        }
        const GlMeshCache::Entry& mesh = meshes_->Get(*head.mesh);
        // run.first indexes the items and the uploaded matrices alike, so both must keep the same
        // order.
        meshes_->Bind(mesh, run.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
        ++calls;
    }
    // Puts back the state that later passes and clears expect; with depth writes left off, glClear
    // would not clear depth.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return calls;
}

// Overwrites the instance buffer with the casters' matrices, so it may not come between the opaque
// and transparent draws of a list. The shadow target must already be bound, as GlRenderer does
// with Begin.
int MeshPass::DrawShadows(const DrawList& list, const glm::mat4& lightViewProj) {
    if (list.runs().empty()) return 0;
    Upload(list);
    shadow_.Use();
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Set here rather than inherited, since materials and other passes may change culling.
    glEnable(GL_CULL_FACE);
    int calls = 0;
    for (const DrawRun& run : list.runs()) {
        const GlMeshCache::Entry& mesh = meshes_->Get(*list.items()[run.first].mesh);
        meshes_->Bind(mesh, run.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

// Needs calling now and then, as GlRenderer does, or the buffers of dead meshes pile up.
void MeshPass::Sweep() {
    meshes_->Sweep();
}

}  // namespace st
