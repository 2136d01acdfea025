#pragma once
#include <string>

namespace st {

// How the window opens.
struct WindowSettings {
    std::string title = "stunttracks";
    int width = 1280;   // in screen coordinates; the drawable may be larger on high-DPI screens
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

}  // namespace st
