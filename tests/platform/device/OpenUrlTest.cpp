// Opening a link starts the browser beside the game: the frame loop never waits for it, and the
// link reaches it as one argument, never through a shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "support/RunBinary.h"

namespace st {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        usleep(10000);
    }
    return done();
}

TEST(OpenUrl, StartsTheBrowserWithoutWaitingForItAndPassesTheLinkAsOneArgument) {
    test::TempDir dir("openurl");
    const fs::path out = dir.path / "opened.txt";
    const fs::path injected = dir.path / "injected";
    setenv("STUNT_URL_OUT", out.c_str(), 1);
    Application::SetUrlOpener(STUNT_HELPER_DIR "/url_opener_child");
    Application::SetHeadless(false);

    const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + injected.string() + ");d='e'|f;g`h`";
    const bool opened = Application::OpenURL(url);
    Application::SetHeadless(true);
    Application::SetUrlOpener("xdg-open");
    unsetenv("STUNT_URL_OUT");
    ASSERT_TRUE(opened);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));

    // OpenURL came back while the browser is still running.
    std::istringstream lines(ReadFile(out));
    pid_t pid = 0;
    int args = 0;
    lines >> pid >> args;
    lines.ignore(1);
    const std::string received((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kill(pid, 0), 0) << "the game waited for the browser to end";
    EXPECT_EQ(args, 1);
    EXPECT_EQ(received, url);
    EXPECT_FALSE(fs::exists(injected));

    // Once the browser ends it is reaped: no zombie is left behind.
    std::ofstream(out.string() + ".release") << "";
    EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0; }));
}

TEST(OpenUrl, OnlyWebLinksAreOpened) {
    Log::ClearMemory();
    Application::SetHeadless(false);
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("https://example.com/a b"));
    Application::SetHeadless(true);
    EXPECT_EQ(Log::Count("OpenURL: not a web link, not opened"), 2u);
}

}  // namespace
}  // namespace st
