/*
 * Gives static access to process-level matters. Frame rate and quitting are passed to the current
 * Runtime, with defaults when none exists, while the headless flag and the link opener are kept
 * here and outlive any runtime. Opening a link checks it, then logs it or starts a separate
 * program, depending on the headless flag.
 */
#include "platform/device/Application.h"

#include <spawn.h>
#include <cerrno>
#include <sys/wait.h>

#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

extern char** environ;

namespace st {
namespace {
// Starts true, so no browser is started until SetHeadless(false) is called.
bool g_headless = true;

std::mutex& openerMutex() {
    static std::mutex m;
    return m;
}
std::string& opener() {
    static std::string program = "xdg-open";
    return program;
}
}  // namespace

int Application::targetFrameRate() {
    Runtime* rt = Runtime::current();
    return rt ? rt->targetFrameRate() : 60;
}
void Application::SetTargetFrameRate(int fps) {
    // Without a running runtime the request is dropped, not saved for the next one.
    if (Runtime* rt = Runtime::current()) rt->SetTargetFrameRate(fps);
}
void Application::Quit() {
    if (Runtime* rt = Runtime::current()) rt->RequestQuit();
}
bool Application::quitRequested() {
    Runtime* rt = Runtime::current();
    return rt && rt->quitRequested();
}
void Application::SetHeadless(bool on) { g_headless = on; }
bool Application::headless() { return g_headless; }

bool Application::OpenURL(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Warning("OpenURL: not a web link, not opened: \"" + url + "\"");
        return false;
    }
    if (g_headless) {
        Log::Info("OpenURL: " + url + " (headless: not opened)");
        return true;
    }
    std::string prog;
    {
        std::lock_guard lock(openerMutex());
        // Copied under the lock so that the mutex is not held while the program starts.
        prog = opener();
    }
    // argv takes non-const char pointers, so the link is copied into a string of our own.
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number instead of setting errno. Zero means only that the program was
    // started; its later exit status is not looked at.
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: no browser could be started for " + url);
        return false;
    }
    Log::Info("OpenURL: " + url);
    // xdg-open may wait for the browser it starts (it does with some desktops); a thread of its
    // own waits for it, so the frame loop goes on and no zombie is left.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so EINTR means try again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Application::SetUrlOpener(std::string program) {
    std::lock_guard lock(openerMutex());
    opener() = std::move(program);
}

}  // namespace st
