/*
 * Opens and owns the SDL window and its OpenGL context. Open works in stages: it checks for a
 * display, starts SDL video, sets the context attributes, then creates the window and the context.
 * Once the Window object exists its destructor undoes whatever stages were reached, while failures
 * before that clean up by hand. The remaining methods act on the opened window and assume that it
 * exists.
 */
#include "platform/window/Window.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace st {
namespace {
// True when the environment names this driver, ignoring case, so "Dummy" matches "dummy".
bool Requested(const char* driver) {
    const char* want = std::getenv("SDL_VIDEODRIVER");
    return want && SDL_strcasecmp(want, driver) == 0;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& why) {
    // Our own SIGINT/SIGTERM handlers stay in charge of stopping the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Empty display variables count as unset. Naming a driver in SDL_VIDEODRIVER skips this test,
    // since the off-screen drivers need no display.
    if (!std::getenv("SDL_VIDEODRIVER") && !(x11 && *x11) && !(wayland && *wayland)) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !Requested(driver)) {
        // No Window object exists yet whose destructor would stop video, so it is stopped here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no display (only SDL's " + std::string(driver) + " video driver is available)";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!w->window_) {
        why = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;  // the destructor shuts video down again
    }
    w->fullscreen_ = s.fullscreen;
    w->gl_ = SDL_GL_CreateContext(w->window_);
    if (!w->gl_) {
        why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;  // the destructor closes the window and video
    }
    SDL_GL_MakeCurrent(w->window_, w->gl_);
    // The result is not checked: a driver that refuses vsync does not keep the window from
    // opening.
    w->SetVsync(s.vsync);
    w->SetIcon();
    return w;
}

// The context goes first, then its window, then video, as each depends on the next. The checks
// cover a Window that Open gave up on halfway. Video is released without a check, so a Window may
// be created only after video has started.
Window::~Window() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void Window::SetFullscreen(bool on) {
    // The flag changes only if SDL made the switch, so fullscreen() reports the window's real
    // state and not the wish.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

bool Window::SetVsync(bool on) {
    // Adaptive sync first (a late frame tears instead of waiting a whole refresh).
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return true;
    }
    // An interval of -1 is adaptive sync. If the driver refuses it, plain vsync with 1 is tried,
    // and vsync_ is false only if both fail.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return vsync_;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "?";
}

void Window::SetIcon() {
    // A chequered flag on a round yellow badge, drawn here so no image file is needed.
    constexpr int N = 64;
    std::vector<Uint32> px(N * N, 0);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The middle of pixels 0 to 63 lies at 31.5. Corner (0, 0) is about 44.5 away, beyond
            // the radius of 31, and stays transparent.
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            Uint8 c[4] = {0, 0, 0, 0};
            if (r < 31) {
                c[0] = 250, c[1] = 190, c[2] = 20, c[3] = 255;
                if (x >= 16 && x < 48 && y >= 18 && y < 42) {
                    // The flag is 32x24 pixels in 4x4 fields of 8x6. Pixel (16, 18) gives 0 + 0,
                    // even and dark; (24, 18) gives 1 + 0, odd and light.
                    const bool dark = ((x - 16) / 8 + (y - 18) / 6) % 2 == 0;
                    c[0] = c[1] = c[2] = dark ? 20 : 245;
                }
                if (x >= 13 && x < 16 && y >= 16 && y < 52) c[0] = c[1] = c[2] = 40;  // the pole
            }
            // Copying bytes keeps red, green, blue, alpha in memory order on any machine, which is
            // what RGBA32 stands for.
            std::memcpy(&px[static_cast<size_t>(y * N + x)], c, 4);
        }
    // The surface borrows px without copying it, so px must live until the surface is freed. SDL
    // keeps its own copy of the icon.
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), N, N, 32, N * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
}

}  // namespace st
