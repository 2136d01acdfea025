#pragma once
#include "platform/core/EngineSystem.h"

namespace st {

class GlRenderer;
class InputSystem;
class SdlEventPump;
class Window;

// The window's part of the frame, after the input system has pumped the events: the screenshot
// key (F12 into the pictures folder), the frame-time overlay (F3), fullscreen (F11), the mouse
// position for hover tints, and fullscreen, vsync and the screen saver as Screen asks.
class WindowSystem final : public EngineSystem {
public:
    WindowSystem(Window& window, SdlEventPump& pump, GlRenderer& renderer);
    void PollInput(Runtime& rt) override;

private:
    Window& window_;
    SdlEventPump& pump_;
    GlRenderer& renderer_;
    bool vsyncAsked_;  // what Screen asked for last (the driver may not give it)
};

}  // namespace st
