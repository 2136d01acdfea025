#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"

namespace st {

// What lights a view: the sun, ambient, fog and the shadow map.
struct SceneLighting {
    glm::vec3 sunDir{0, -1, 0};  // the way the light travels
    glm::vec3 sunColor{1};
    glm::vec3 ambient{0.4f};        // from above
    glm::vec3 ambientGround{0.25f}; // from below
    bool fog = false;
    glm::vec3 fogColor{0.7f};
    glm::vec2 fogRange{50, 400};
    bool shadows = false;
    GLuint shadowMap = 0;
    float shadowTexel = 1.0f / 2048.0f;
    float shadowStrength = 0.7f;
    glm::mat4 lightViewProj{1};
    float time = 0;  // game seconds: what moves the water's waves
};

// Draws draw lists: lit and unlit meshes, one instanced draw call per run, and the depth-only
// shadow casters. Instance matrices go up in one buffer per list.
class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Textures come from the renderer's cache, shared with the UI. `shadowTaps`: shadow map
    // lookups a shaded pixel makes (1 or 4; each blends 2x2 depth tests).
    bool Create(GlTextureCache& textures, int shadowTaps, std::string& error);
    // Draws the list's opaque runs (uploading its instances) or, after them, its transparent
    // runs. Returns the number of draw calls made.
    int Draw(const DrawList& list, bool transparent, const glm::mat4& viewProj, const glm::vec3& eye,
             const SceneLighting& light);
    int DrawShadows(const DrawList& list, const glm::mat4& lightViewProj);
    void Sweep();

private:
    void Upload(const DrawList& list);
    // The lit program's variants: unlit, lit, lit with the sun's shadow.
    enum Variant { kUnlit, kLit, kShadowed, kVariants };
    struct Uniforms {
        GLint viewProj, lightViewProj, color, emission, gloss, mainTex, mainST, worldUV, worldUVScale, wave;
        GLint sunDir, sunColor, ambient, ambientGround, shadowMap, shadowStrength, shadowTexel, camPos, fog, fogColor,
            fogRange;
    };
    // Switches to a variant, giving it the frame's uniforms the first time in a pass.
    const Uniforms& Use(Variant v, const glm::mat4& viewProj, const glm::vec3& eye, const SceneLighting& light);
    void ApplyMaterial(const Uniforms& u, const Material& m, const SceneLighting& light);

    GlProgram lit_[kVariants];
    Uniforms u_[kVariants]{};
    bool frameSet_[kVariants]{};
    GlProgram shadow_;
    GLuint instances_ = 0;
    size_t capacity_ = 0;
    std::unique_ptr<GlMeshCache> meshes_;
    GlTextureCache* textures_ = nullptr;
    GLint uShadowViewProj_ = -1;
};

}  // namespace st
