#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Ray.h"

namespace st {

class RenderWorld;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the world: perspective with a vertical field of view, looking along its
// object's +z. Active cameras are drawn lowest depth first; a later camera that clears only
// depth draws on top of the earlier ones.
class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;            // layers drawn, one bit per layer
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport x, y, width, height as fractions of the screen
    // What the sun's shadow map is kept sharp around (the chase camera sets its car each frame):
    // a radius > 0 fits the map to this sphere instead of to the near part of the view.
    Vec3 shadowFocus{0};
    float shadowFocusRadius = 0;

    // The camera tagged "MainCamera", else the first in draw order; null when none is active.
    static Camera* main();

    // World to view space of the GL kind (right-handed, looking down -z).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // Width over height of the camera's part of the screen.
    float aspect() const;
    // Screen pixels, origin bottom-left, z = distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& pixel) const;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

private:
    RenderWorld* world_ = nullptr;
};

}  // namespace st
