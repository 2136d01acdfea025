#pragma once
#include <string>

namespace st {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

// Engine settings about the display. The window layer reads them.
class Screen {
public:
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static int width();
    static int height();
    static void SetSize(int w, int h);  // set by the window layer (headless: 1920x1080)

    // How the player wants the window; the window layer follows a change on the next frame.
    static bool fullScreen();
    static void SetFullScreen(bool on);
    static bool vSync();
    static void SetVSync(bool on);
    // The share of the window's pixels the 3D view is drawn at (kMinRenderScale..1), scaled
    // up to the window; the interface is always drawn at full resolution.
    static constexpr float kMinRenderScale = 0.5f;
    static float renderScale();
    static void SetRenderScale(float scale);  // clamped; not a number reads as 1
};

}  // namespace st
