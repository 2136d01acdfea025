/*
 * Ties the window, its event pump and the GL renderer to a Runtime. Open builds the window and the
 * pump, and Attach then plugs them into the Runtime's systems and creates the renderer. The
 * session keeps just a plain pointer to that renderer, which the render system owns, so the calls
 * that use it need the render system to be still alive. Before Attach they do nothing or return
 * empty results.
 */
#include "platform/window/WindowSession.h"

#include <SDL.h>

#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/ControllerMappings.h"
#include "platform/window/SdlAudioOutput.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace st {

std::unique_ptr<WindowSession> WindowSession::Open(const WindowSettings& settings, std::string& why) {
    std::unique_ptr<WindowSession> s(new WindowSession());
    s->window_ = Window::Open(settings, why);
    if (!s->window_) return nullptr;
    s->pump_ = std::make_unique<SdlEventPump>(*s->window_);
    // Controllers are welcome, not needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) ControllerMappings::Load(ControllerMappings::Files());
    return s;
}

WindowSession::~WindowSession() {
    // The pump holds a reference to the window, so it goes first.
    pump_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool WindowSession::Attach(Runtime& rt, bool deviceAudio, std::string& why) {
    RenderSystem* rs = rt.system<RenderSystem>();
    InputSystem* in = rt.system<InputSystem>();
    if (!rs || !in) {
        why = "this world has no render or input system";
        return false;
    }
    // The steps that can fail come before the Runtime is touched, so a false return leaves it as
    // it was.
    auto gl = GlRenderer::Create(*window_, why);
    if (!gl) return false;
    // The pointer is taken before the move, which empties `gl`.
    renderer_ = gl.get();
    rs->SetRenderer(std::move(gl));
    in->SetEventSource(pump_.get());
    rt.systems().push_back(std::make_unique<WindowSystem>(*window_, *pump_, *renderer_));
    // Sound is optional: with no audio system or no device, the current output stays and Attach
    // still succeeds.
    if (deviceAudio)
        if (AudioSystem* audio = rt.system<AudioSystem>())
            if (auto out = SdlAudioOutput::Open(audio->mixer())) audio->SetOutput(std::move(out));
    pump_->UpdateSizes();
    return true;
}

bool WindowSession::CaptureNow(Runtime& rt, const std::string& path) {
    RenderSystem* rs = rt.system<RenderSystem>();
    return renderer_ && rs && renderer_->CaptureNow(rt, rs->world(), path);
}

void WindowSession::Pace(std::chrono::steady_clock::time_point frameStart, int fps) const {
    if (fps <= 0) return;
    // Vsync already holds the frame to the display; waiting as well would miss refreshes.
    const int hz = window_->refreshRate();
    // The margin of 1 allows for displays whose rate is rounded down, such as 59 for 59.94 Hz with
    // a target of 60. A target of 30 on a 60 Hz display goes on to the sleep.
    if (window_->vsync() && hz > 0 && fps >= hz - 1) return;
    // At 60 fps this is 16666 microseconds after the frame's start. For a late frame that time has
    // passed, and the call returns at once.
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / fps));
}

std::string WindowSession::Describe() const {
    const glm::ivec2 px = window_->drawableSize();
    std::string s = std::to_string(px.x) + "x" + std::to_string(px.y) + ", " + window_->videoDriver();
    if (renderer_) s += ", " + renderer_->description();
    return s;
}

std::string WindowSession::RendererName() const { return renderer_ ? renderer_->description() : "none"; }

std::string WindowSession::Resolution() const {
    const glm::ivec2 px = window_->drawableSize();
    return std::to_string(px.x) + "x" + std::to_string(px.y);
}

void WindowSession::FinishEachFrame(bool on) {
    // Before Attach the request is dropped, not remembered for later.
    if (renderer_) renderer_->SetFinishEachFrame(on);
}

WindowSession::DrawCounts WindowSession::LastFrameCounts() const {
    if (!renderer_) return {};
    const FrameStats& st = renderer_->stats();
    return {st.drawCalls, st.triangles};
}

}  // namespace st
