#include "platform/device/Screen.h"

#include <atomic>

#include "platform/core/Runtime.h"

namespace st {
namespace {
int g_sleep = SleepTimeout::SystemSetting;
int g_w = 1920, g_h = 1080;
std::atomic<bool> g_quit{false};
}  // namespace

int Screen::sleepTimeout() { return g_sleep; }
void Screen::setSleepTimeout(int v) { g_sleep = v; }
int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
    g_w = w;
    g_h = h;
}

int Application::targetFrameRate() {
    Runtime* rt = Runtime::current();
    return rt ? rt->targetFrameRate() : 60;
}
void Application::setTargetFrameRate(int fps) {
    if (Runtime* rt = Runtime::current()) rt->setTargetFrameRate(fps);
}
void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace st
