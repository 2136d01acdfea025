/*
 * Keeps a camera listed in the current RenderWorld while it is enabled, and converts between world
 * space and screen pixels. Both conversions go through viewMatrix and projectionMatrix with the
 * aspect of the camera's own viewport, so they undo each other and depend on the present Screen
 * size. main picks from the world's list, so a disabled camera is not found.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/render/RenderWorld.h"

namespace st {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<const char*, CameraClearFlags> values[] = {
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing}};
};

ST_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("rect", &Camera::rect);
}

Camera::~Camera() {
    if (world_) world_->Remove(this);
}

void Camera::OnEnable() {
    world_ = RenderWorld::Current();
    if (world_) world_->Add(this);
}

void Camera::OnDisable() {
    if (world_) world_->Remove(this);
    // Clearing the pointer keeps the destructor from removing the camera a second time.
    world_ = nullptr;
}

Camera* Camera::main() {
    RenderWorld* w = RenderWorld::Current();
    if (!w || w->cameras().empty()) return nullptr;
    for (Camera* c : w->cameras())
        if (c->CompareTag("MainCamera")) return c;
    // Without a tag the lowest depth wins; the strict comparison keeps the earliest listed among
    // equals.
    Camera* best = w->cameras().front();
    for (Camera* c : w->cameras())
        if (c->depth < best->depth) best = c;
    return best;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's own scale is left out, so a stretched object doesn't distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Our +z forward becomes GL's -z forward.
    return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // The clamps keep the matrix usable: a field of view of 0 becomes 1 degree, and far is pushed
    // to at least 0.01 beyond near.
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float n = std::max(nearClipPlane, 0.001f);
    const float f = std::max(farClipPlane, n + 0.01f);
    return glm::perspective(fov, std::max(aspectRatio, 0.01f), n, f);
}

float Camera::aspect() const {
    // A rect.z of 0.5 on a 1920x1080 screen gives 960 / 1080, about 0.89.
    const float w = static_cast<float>(Screen::width()) * rect.z;
    const float h = static_cast<float>(Screen::height()) * rect.w;
    return h > 0 ? w / h : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(p, 1);
    const glm::vec4 clip = projectionMatrix(aspect()) * view;
    // Guards the division for points in the camera's plane. Points behind keep a negative w and
    // come out mirrored, so callers must check that the returned z is positive.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    const float x = (clip.x / w * 0.5f + 0.5f) * sw * rect.z + rect.x * sw;
    const float y = (clip.y / w * 0.5f + 0.5f) * sh * rect.w + rect.y * sh;
    return Vec3(x, y, -view.z);
}

Ray Camera::ScreenPointToRay(const Vec2& px) const {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    const float nx = ((px.x - rect.x * sw) / std::max(sw * rect.z, 1.0f)) * 2 - 1;
    const float ny = ((px.y - rect.y * sh) / std::max(sh * rect.w, 1.0f)) * 2 - 1;
    // The pixel is unprojected at two depths; the ray starts at the first and points to the
    // second.
    const glm::mat4 inv = glm::inverse(projectionMatrix(aspect()) * viewMatrix());
    glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1), b = inv * glm::vec4(nx, ny, 1, 1);
    a /= a.w;
    b /= b.w;
    return Ray{Vec3(a), glm::normalize(Vec3(b - a))};
}

}  // namespace st
