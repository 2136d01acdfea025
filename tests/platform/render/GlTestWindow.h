#pragma once
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/window/WindowSession.h"
#include "support/TestWorld.h"

namespace st::test {

// A picture read back from the renderer, rows top first as in the PNG.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::vec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
    }
};

// One off-screen GL window for the whole test program (SDL renders through EGL when there is
// no display); each test gets a fresh world drawn into it. Tests skip when no GL context opens.
class GlTest : public TestWorld {
protected:
    static WindowSession* Session(std::string& why) {
        // Kept to the end of the process: closing it would unload the GL driver, whose
        // leftovers the leak check could then no longer tell from ours.
        static WindowSession* session = nullptr;
        static std::string reason;
        static bool tried = false;
        if (!tried) {
            tried = true;
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            WindowSettings ws;
            ws.vsync = false;
            session = WindowSession::Open(ws, reason).release();
        }
        why = reason;
        return session;
    }

    void SetUp() override {
        TestWorld::SetUp();
        std::string why;
        session_ = Session(why);
        if (!session_) GTEST_SKIP() << "no GL window here: " << why;
        if (!session_->Attach(*rt, false, why)) GTEST_SKIP() << "no GL renderer here: " << why;
    }

    void TearDown() override {
        Screen::SetSize(1920, 1080);  // what the rest of the tests assume
        TestWorld::TearDown();
    }

    // Draws the world as it is and reads the picture back through a PNG file, as a
    // screenshot would be.
    Picture Shoot(const std::string& name) {
        const char* keep = std::getenv("STUNT_TEST_SHOTS");
        const std::string dir = keep ? keep : std::filesystem::temp_directory_path().string();
        const std::string path = dir + "/" + name + ".png";
        Picture p;
        if (!session_->CaptureNow(*rt, path)) {
            ADD_FAILURE() << "no screenshot written to " << path;
            return p;
        }
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
        if (!data) {
            ADD_FAILURE() << path << " is not a readable PNG";
            return p;
        }
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
        if (!keep) std::filesystem::remove(path);
        return p;
    }

    WindowSession* session_ = nullptr;
};

}  // namespace st::test
