#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/WindowSettings.h"

namespace st {

class GlRenderer;
class Runtime;
class SdlEventPump;
class Window;

// A windowed run: the window with its GL context, the event pump and, once attached to a
// Runtime, the GL renderer, the device audio and the window's keys. Outlives the Runtime it
// is attached to.
class WindowSession {
public:
    // Null, with `why`, when there is no display or no usable GL context.
    static std::unique_ptr<WindowSession> Open(const WindowSettings& settings, std::string& why);
    ~WindowSession();

    // Installs the renderer, the event source and (when `deviceAudio`) the sound card output.
    bool Attach(Runtime& rt, bool deviceAudio, std::string& why);
    // Draws the current state and writes it as a PNG (the last frame of a run).
    bool CaptureNow(Runtime& rt, const std::string& path);
    // Waits out the rest of the frame when vsync does not already hold it to the target rate.
    void Pace(std::chrono::steady_clock::time_point frameStart, int targetFrameRate) const;
    std::string Describe() const;
    std::string RendererName() const;  // GL_RENDERER and the GL version
    std::string Resolution() const;    // the drawable, "1280x720"
    struct DrawCounts {
        uint32_t drawCalls = 0;
        uint32_t triangles = 0;
    };
    DrawCounts LastFrameCounts() const;  // of the frame drawn last
    // Each frame waits for the GPU to finish drawing it (benchmarks time the whole frame).
    void FinishEachFrame(bool on);

private:
    WindowSession() = default;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlEventPump> pump_;
    GlRenderer* renderer_ = nullptr;  // owned by the Runtime's render system
};

}  // namespace st
