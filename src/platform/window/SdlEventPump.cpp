/*
 * Sorts SDL's queued events between the window and the input translator. The translator needs the
 * window's sizes to convert positions, so they are read in the constructor, before the first
 * event, and again on each size event.
 */
#include "platform/window/SdlEventPump.h"

#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/window/Window.h"

namespace st {

SdlEventPump::SdlEventPump(Window& window) : window_(window) { UpdateSizes(); }

void SdlEventPump::UpdateSizes() {
    const glm::ivec2 px = window_.drawableSize();
    translator_.SetSizes(glm::vec2(window_.windowSize()), glm::vec2(px));
    // A drawable with a zero side is not passed on, so Screen keeps its last usable size. The
    // translator copes by itself, raising each side to at least 1.
    if (px.x > 0 && px.y > 0) Screen::SetSize(px.x, px.y);
}

void SdlEventPump::Pump(InputSystem& input) {
    // A desktop without a touch screen starts with key hints instead of the on-screen controls.
    input.SetTouchFirst(SDL_GetNumTouchDevices() > 0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                // One resize can raise both events. Handling both does no harm, because
                // UpdateSizes just reads the current sizes again.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSizes();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.ReleaseAll();
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    Application::Quit();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat) {
                    window_.ToggleFullscreen();
                    UpdateSizes();
                    break;
                }
                translator_.Apply(e, input);
                break;
            default: translator_.Apply(e, input); break;
        }
    }
}

}  // namespace st
