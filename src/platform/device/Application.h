#pragma once
#include <string>

namespace st {

// The game's process as the game sees it: frame rate, quitting, web links, headless or not.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // the Runtime paces frames with it
    // Asks the running runtime to stop before its next frame (a fresh runtime has not been asked).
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
};

}  // namespace st
