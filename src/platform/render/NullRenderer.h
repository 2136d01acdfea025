#pragma once
#include "platform/render/Renderer.h"

namespace st {

// Headless runs: the models still simulate, nothing is drawn.
class NullRenderer final : public Renderer {
public:
    void RenderFrame(Runtime&, RenderWorld&) override {}
    bool RequestScreenshot(const std::string&) override { return false; }
    std::string description() const override { return "none (headless)"; }
};

}  // namespace st
