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
    int shadowTaps = 4;  // 1 on software rasterisers
    glm::mat4 lightViewProj{1};
};

// Draws draw lists: lit and unlit meshes, one instanced draw call per run, and the depth-only
// shadow casters. Instance matrices go up in one buffer per list.
class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Textures come from the renderer's cache, shared with the UI.
    bool Create(GlTextureCache& textures, std::string& error);
    // Draws the list's opaque runs (uploading its instances) or, after them, its transparent
    // runs. Returns the number of draw calls made.
    int Draw(const DrawList& list, bool transparent, const glm::mat4& viewProj, const glm::vec3& eye,
             const SceneLighting& light);
    int DrawShadows(const DrawList& list, const glm::mat4& lightViewProj);
    void Sweep();

private:
    void Upload(const DrawList& list);
    void ApplyMaterial(const Material& m, bool receiveShadows, const SceneLighting& light);

    GlProgram lit_;
    GlProgram shadow_;
    GLuint instances_ = 0;
    size_t capacity_ = 0;
    std::unique_ptr<GlMeshCache> meshes_;
    GlTextureCache* textures_ = nullptr;
    struct {
        GLint viewProj, lightViewProj, color, emission, gloss, mainTex, mainST, worldUV, worldUVScale, unlit;
        GLint sunDir, sunColor, ambient, ambientGround, shadowMap, shadows, shadowStrength, shadowTexel, shadowTaps, camPos, fog, fogColor,
            fogRange;
    } u_{};
    GLint uShadowViewProj_ = -1;
};

}  // namespace st
