/*
 * Applies the window's keys and Screen's wishes once per frame. The keys come first, so a
 * fullscreen key press changes Screen's wish and the window follows within the same call. The
 * window, pump and renderer are held by reference and must outlive this system's last PollInput.
 */
#include "platform/window/WindowSystem.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/Window.h"

namespace st {

WindowSystem::WindowSystem(Window& window, SdlEventPump& pump, GlRenderer& renderer)
    : window_(window), pump_(pump), renderer_(renderer), vsyncAsked_(Screen::vSync()) {}

void WindowSystem::PollInput(Runtime&) {
    InputSystem* in = InputSystem::Get();
    if (!in) return;
    if (in->actionDown(InputAction::Screenshot)) renderer_.RequestScreenshot(PngWriter::PicturesPath());
    if (in->actionDown(InputAction::FrameOverlay)) renderer_.ToggleOverlay();
    if (in->actionDown(InputAction::GraphicsQuality)) RenderQuality::Cycle();
    if (in->actionDown(InputAction::Fullscreen)) Screen::SetFullScreen(!Screen::fullScreen());
    // The settings screen (or the key above) changes Screen's wishes; the window follows.
    if (Screen::fullScreen() != window_.fullscreen()) {
        // The test compares with the window's real state, so a switch that SDL refused is tried
        // again next frame.
        window_.SetFullscreen(Screen::fullScreen());
        pump_.UpdateSizes();
    }
    // Compared with the last wish and not with window_.vsync(): a driver that refuses would
    // otherwise be asked, and logged, every frame.
    if (Screen::vSync() != vsyncAsked_) {
        vsyncAsked_ = Screen::vSync();
        if (!window_.SetVsync(vsyncAsked_)) Log::Info("the display driver cannot hold frames to the display (vsync off)");
    }
    const bool mouseIn = (SDL_GetWindowFlags(window_.handle()) & SDL_WINDOW_MOUSE_FOCUS) != 0;
    const glm::vec2 mouse = in->mousePosition();
    // Null tells the renderer that the pointer is outside the window.
    renderer_.SetMouse(mouseIn ? &mouse : nullptr);
    const bool keepAwake = Screen::sleepTimeout() == SleepTimeout::NeverSleep;
    // Equal values mean a mismatch: staying awake is wanted while the screen saver is on, or it is
    // not wanted while the saver is off. SDL is called only then.
    if (keepAwake == static_cast<bool>(SDL_IsScreenSaverEnabled())) {
        if (keepAwake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

}  // namespace st
