#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

namespace st {

class Camera;
class Light;

// The sun's depth map: one orthographic view fitted around the part of the camera's view
// that gets shadows, snapped to whole texels so shadows do not shimmer as the camera moves.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Create(int size, std::string& error);
    void Fit(const Light& light, const Camera& camera, float aspect);
    // Draws into the map from here to End.
    void Begin() const;
    void End() const;

    const glm::mat4& viewProj() const { return viewProj_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }

private:
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    glm::mat4 viewProj_{1};
};

}  // namespace st
