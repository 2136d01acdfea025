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

}  // namespace st
