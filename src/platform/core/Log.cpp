/*
 * Info, Warning and Error all feed Write, which appends to a bounded in-memory list and then
 * passes the message to the file and stderr loggers that exist. List and loggers sit in one
 * function-local state behind one mutex, so writing, switching sinks and reading back may overlap
 * across threads. No setup call is needed: before OpenFile or SetStderr, Write just fills the
 * list.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>

namespace st {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> memory;
    std::shared_ptr<spdlog::logger> file;
    std::shared_ptr<spdlog::logger> err;
};
LogState& state() {
    // Built on first use, so logging also works from another file's static initialiser.
    static LogState s;
    return s;
}
constexpr size_t kMemoryCap = 100000;  // keeps a runaway loop from eating memory

spdlog::level::level_enum toSpd(Log::Level l) {
    switch (l) {
        case Log::Level::Info: return spdlog::level::info;
        case Log::Level::Warning: return spdlog::level::warn;
        case Log::Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Log::Info(std::string_view msg) { Write(Level::Info, msg); }
void Log::Warning(std::string_view msg) { Write(Level::Warning, msg); }
void Log::Error(std::string_view msg) { Write(Level::Error, msg); }

void Log::Write(Level level, std::string_view msg) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.memory.size() >= kMemoryCap) s.memory.erase(s.memory.begin(), s.memory.begin() + kMemoryCap / 2);
    s.memory.emplace_back(msg);
    // The message is an argument, not the format, so braces in it stay plain text.
    if (s.file) s.file->log(toSpd(level), "{}", msg);
    if (s.err) s.err->log(toSpd(level), "{}", msg);
}

void Log::Alert(Level level, std::string_view msg) {
    // Must come before the lock below: Write takes the same mutex, which is not recursive.
    Write(level, msg);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.err) std::fprintf(stderr, "stunttracks: %.*s\n", static_cast<int>(msg.size()), msg.data());
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    try {
        // True truncates an existing file. The sink throws if it cannot open, before s.file
        // changes, so an earlier file logger stays in use.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        s.file = std::make_shared<spdlog::logger>("file", sink);
        s.file->set_pattern("%H:%M:%S.%e %l %v");
        s.file->flush_on(spdlog::level::info);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stunttracks: cannot open log file %s: %s\n", path.c_str(), e.what());
        return false;
    }
}

void Log::SetStderr(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (on && !s.err) {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        s.err = std::make_shared<spdlog::logger>("stderr", sink);
        s.err->set_pattern("[%l] %v");
    } else if (!on) {
        s.err.reset();
    }
}

void Log::Shutdown() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) s.file->flush();
    s.file.reset();
    s.err.reset();
}

std::vector<std::string> Log::Lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.memory;
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

// Counts lines, not occurrences; an empty fragment matches every stored line.
size_t Log::Count(std::string_view fragment) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    size_t n = 0;
    for (const auto& line : s.memory)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::ClearMemory() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.memory.clear();
}

}  // namespace st
