/*
 * Stores the display settings in file-level variables that outlast any runtime. The setters only
 * record a value, and apart from the render scale they store it unchecked; nothing here touches a
 * window.
 */
#include "platform/device/Screen.h"

#include <algorithm>
#include <cmath>

namespace st {
namespace {
int g_sleep = SleepTimeout::SystemSetting;
int g_w = 1920, g_h = 1080;
bool g_fullscreen = false;
bool g_vsync = true;
float g_renderScale = 1.0f;
}  // namespace

int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int v) { g_sleep = v; }
int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
    g_w = w;
    g_h = h;
}

bool Screen::fullScreen() { return g_fullscreen; }
void Screen::SetFullScreen(bool on) { g_fullscreen = on; }
bool Screen::vSync() { return g_vsync; }
void Screen::SetVSync(bool on) { g_vsync = on; }
float Screen::renderScale() { return g_renderScale; }
// The finite test comes first because clamping NaN would return NaN. 0.2 becomes 0.5, and infinity
// becomes 1.
void Screen::SetRenderScale(float s) { g_renderScale = std::isfinite(s) ? std::clamp(s, kMinRenderScale, 1.0f) : 1.0f; }

}  // namespace st
