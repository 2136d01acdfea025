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
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // the Runtime paces frames with it
    static void Quit();
    // Opens a web link in the user's browser. Only http and https links are opened, and the
    // link is handed over as one argument (no shell). Headless runs only log it. Returns at
    // once: the browser starts beside the game and the frame loop never waits for it.
    static bool OpenURL(const std::string& url);
    // The program OpenURL starts (searched on PATH): "xdg-open" unless a test puts its own.
    static void SetUrlOpener(std::string program);
    static void SetHeadless(bool on);
    static bool headless();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace st
