/*
 * Plugs rendering into the ordered engine systems and hands each frame's render world to the
 * installed renderer. renderer_ is never null, because construction and SetRenderer both fall back
 * to a NullRenderer, so Render and renderer() can use it unchecked. The look settings are static
 * and outlive any one system, hence the reset on construction and again at every scene load.
 */
#include "platform/render/RenderSystem.h"
#include "platform/core/SystemOrder.h"

#include "platform/core/AutomationHooks.h"
#include "platform/core/Runtime.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSettings.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered = SystemRegistry::Register(SystemOrder::Render, [] { return std::make_unique<RenderSystem>(); });

// The script verb `screenshot` asks whatever renders.
[[maybe_unused]] const bool hooked = [] {
    AutomationHooks::screenshot() = [](const std::string& path) {
        RenderSystem* rs = RenderSystem::Get();
        // Answers false without a running Runtime or its render system.
        return rs && rs->renderer().RequestScreenshot(path);
    };
    return true;
}();
}  // namespace

RenderSystem::RenderSystem() : renderer_(std::make_unique<NullRenderer>()) { RenderSettings::Reset(); }

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Get() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<RenderSystem>() : nullptr;
}

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::Render(Runtime& rt) { renderer_->RenderFrame(rt, world_); }

void RenderSystem::SceneLoaded(Runtime&, Scene&) { RenderSettings::Reset(); }

}  // namespace st
