#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/RenderSurface.h"
#include "platform/window/WindowSettings.h"

namespace st {

// The game's SDL window with its OpenGL 3.3 core context: resizable, high-DPI aware,
// fullscreen on request, vsync when the driver offers it.
class Window final : public RenderSurface {
public:
    // Null, with `why`, when there is no display or no GL 3.3 core context. SDL's off-screen
    // and dummy video drivers count as "no display" unless SDL_VIDEODRIVER asks for them
    // (tests and benchmarks render off-screen on purpose).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& why);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const override;
    void Present() override;

    glm::ivec2 windowSize() const;
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    // False when the driver cannot hold frames to the display (then it runs without).
    bool SetVsync(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool vsync() const { return vsync_; }
    int refreshRate() const;  // Hz, 0 when unknown
    const char* videoDriver() const;
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    void SetIcon();
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace st
