#include "platform/device/Screen.h"

namespace st {
namespace {
int g_sleep = SleepTimeout::SystemSetting;
int g_w = 1920, g_h = 1080;
}  // namespace

int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int v) { g_sleep = v; }
int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
    g_w = w;
    g_h = h;
}

}  // namespace st
