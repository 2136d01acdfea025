// The game binary with a window and without: --screenshot and the script's screenshot verb
// write real PNGs when a GL window opens (SDL's off-screen driver stands in for a display),
// and a run without a display says so and goes on headless.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/RunBinary.h"

namespace st::test {
namespace {

// Sets environment variables for the child processes of one test, and puts them back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class ScreenshotCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.Set("SDL_AUDIODRIVER", "dummy");
        env.Set("ASAN_OPTIONS", "detect_leaks=0");  // the GL driver keeps some memory to the end
    }
    static bool PngSize(const std::string& path, int& w, int& h) {
        int n = 0;
        return stbi_info(path.c_str(), &w, &h, &n) == 1;
    }
    ScopedEnv env;
    TempDir dir{"shots"};
};

TEST_F(ScreenshotCommandLineTest, AWindowedRunWritesTheLastFrameAndScriptedShots) {
    env.Set("SDL_VIDEODRIVER", "offscreen");
    const std::string script = dir / "shots.script";
    std::ofstream(script) << "0.05 screenshot " << (dir / "scripted.png") << "\n";
    const RunResult r = RunGame({"--frames", "20", "--scene", "1", "--offline", "--profile", dir / "p.sqlite",
                                 "--script", script, "--screenshot", dir / "last.png"});
    if (r.err.find("running headless") != std::string::npos) GTEST_SKIP() << "no GL here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("window open"), std::string::npos) << r.err;
    for (const char* name : {"last.png", "scripted.png"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(dir / name, w, h));
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
    }
}

TEST_F(ScreenshotCommandLineTest, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", nullptr);
    const RunResult r = RunGame({"--frames", "3", "--offline", "--profile", dir / "p.sqlite", "--screenshot", dir / "x.png"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no picture written"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

TEST_F(ScreenshotCommandLineTest, HeadlessRunsOpenNoWindowEvenWithADisplay) {
    env.Set("SDL_VIDEODRIVER", "offscreen");
    const RunResult r = RunGame({"--headless", "--frames", "3", "--offline", "--profile", dir / "p.sqlite"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("window open"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace st::test
