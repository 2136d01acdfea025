#pragma once
#include <glm/glm.hpp>

namespace st {

// Where the GL renderer draws: the window's back buffer (or an off-screen one in benchmarks).
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual glm::ivec2 drawableSize() const = 0;  // pixels
    virtual void Present() = 0;                  // shows the frame just drawn
};

}  // namespace st
