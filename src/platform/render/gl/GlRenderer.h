#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Renderer.h"

namespace st {

class Batch2D;
class Camera;
class FontAtlas;
class FrameOverlay;
class GlTextureCache;
class MeshPass;
class ParticlePass;
class PostPass;
class RenderSurface;
class ShadowMap;
class SkyPass;
class UiPass;

// The OpenGL 3.3 core renderer. Each frame: the sun's shadow map once, then every active
// camera by depth (clear, opaque meshes batched by material, sky, transparent meshes,
// particles), edge smoothing, then the UI and the frame-time overlay; screenshots are read
// back before the frame is presented. RenderQuality low leaves out the shadow map, the edge
// smoothing and the effects' detail particles. Needs a current GL context on the calling thread.
class GlRenderer final : public Renderer {
public:
    // Null, with `error`, when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(RenderSurface& surface, std::string& error);
    ~GlRenderer() override;

    void RenderFrame(Runtime& rt, RenderWorld& world) override;
    bool RequestScreenshot(const std::string& path) override;
    std::string description() const override { return description_; }

    // Draws the world as it is now into the back buffer and writes it to `path` without
    // presenting (the last frame of a run, for --screenshot).
    bool CaptureNow(Runtime& rt, RenderWorld& world, const std::string& path);

    void ToggleOverlay() { overlay_ = !overlay_; }
    bool overlay() const { return overlay_; }
    // The mouse position for hover tints (null: none).
    void SetMouse(const glm::vec2* mouse);
    FrameStats& stats() { return stats_; }
    const FrameStats& stats() const { return stats_; }
    // Waits for the GPU at the end of each frame (benchmarks time the whole frame).
    void SetFinishEachFrame(bool on) { finish_ = on; }

private:
    explicit GlRenderer(RenderSurface& surface);
    bool Init(std::string& error);
    void Draw(Runtime& rt, RenderWorld& world);
    void DrawCamera(Camera& cam, RenderWorld& world, glm::ivec2 size, bool withShadows);
    bool ReadPixels(const std::string& path);

    RenderSurface& surface_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<SkyPass> sky_;
    std::unique_ptr<ShadowMap> shadow_;
    std::unique_ptr<PostPass> post_;
    std::unique_ptr<Batch2D> batch_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<FrameOverlay> frameOverlay_;
    DrawList list_;
    DrawList casters_;
    std::vector<Camera*> cameras_;
    std::vector<std::string> pendingShots_;
    std::vector<uint8_t> pixels_;
    FrameStats stats_;
    std::string description_;
    glm::vec2 mouse_{0};
    bool hasMouse_ = false;
    bool overlay_ = false;
    bool finish_ = false;
    bool software_ = false;  // Mesa's software rasteriser: spend fill rate carefully
    int64_t frames_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    int drawCalls_ = 0;
    bool drew3d_ = false;          // a camera drew a whole 3D view this frame
    float waveTime_ = 0;           // seconds of game time the water's waves have moved
    const void* lastScene_ = nullptr;  // a new scene restarts the automatic quality measurement
};

}  // namespace st
