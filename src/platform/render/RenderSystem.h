#pragma once
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace st {

// The render slot of the frame: owns the render world of a Runtime and the renderer that
// draws it (the null one until the window installs the GL one). Each scene load starts from
// the default sky, ambient and fog.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem* Get();  // the running world's, or null

    RenderWorld& world() { return world_; }
    Renderer& renderer() { return *renderer_; }
    void SetRenderer(std::unique_ptr<Renderer> renderer);  // null: back to the null renderer

    void Render(Runtime& rt) override;
    void SceneLoaded(Runtime& rt, Scene& scene) override;

private:
    RenderWorld world_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace st
