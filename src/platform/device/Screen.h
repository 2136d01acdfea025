#pragma once

namespace st {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

// Engine settings about the display. The window layer reads them.
class Screen {
public:
    static int sleepTimeout();
    static void setSleepTimeout(int value);
    static int width();
    static int height();
    static void SetSize(int w, int h);  // set by the window layer (headless: 1920x1080)
};

class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // the Runtime paces frames with it
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace st
