#pragma once
#include <string>

namespace st {

class Runtime;
class RenderWorld;

// Turns the render world into pictures. The GL renderer draws into the window; the null
// renderer of headless runs draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderFrame(Runtime& rt, RenderWorld& world) = 0;
    // Writes a PNG of the next frame drawn; false when this renderer draws nothing.
    virtual bool RequestScreenshot(const std::string& path) = 0;
    // What draws (for logs and benchmarks), e.g. the GL renderer string.
    virtual std::string description() const = 0;
};

}  // namespace st
