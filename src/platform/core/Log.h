#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace st {

// The debug log. Every diagnostic line goes here: a file sink when one is opened, stderr when
// asked, and an in-memory sink that tests read. Messages are written exactly as given.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view msg);
    static void Warning(std::string_view msg);
    static void Error(std::string_view msg);
    static void Write(Level level, std::string_view msg);
    // For trouble the player should hear of (the profile, ads, analytics): the log, plus one line
    // "stunttracks: <msg>" on stderr unless the log is echoed there already.
    static void Alert(Level level, std::string_view msg);

    // Sinks. Safe to call at any time; the memory sink is always on.
    static bool OpenFile(const std::string& path);  // false (and a stderr note) when it can't
    static void SetStderr(bool on);
    static void Shutdown();

    // The in-memory sink: the messages (without level or time) since the last Clear.
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);
    static void ClearMemory();
};

}  // namespace st
