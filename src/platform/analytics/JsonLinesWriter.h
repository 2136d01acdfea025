#pragma once
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace st {

// Appends lines to a file on a thread of its own, flushing after each batch, so the caller
// never waits for the disk. The folder is created when missing. A failure to open or write is
// logged once; the lines of a failed batch are dropped and the next batch tries again.
// A file that would grow past `rotateAtBytes` is renamed to "<path>.1" (replacing the one
// before) and a new one begun, so the events of a long-lived install take at most twice that.
class JsonLinesWriter {
public:
    static constexpr uint64_t kRotateAtBytes = 4u << 20;

    explicit JsonLinesWriter(std::string path, uint64_t rotateAtBytes = kRotateAtBytes);
    ~JsonLinesWriter();  // writes what is queued, then stops
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    // Any thread; `line` has no newline.
    void Append(std::string line);
    // Waits until every line appended before the call was written (or dropped).
    void Flush();
    const std::string& path() const { return path_; }
    bool failed() const;  // some line was dropped

private:
    void Loop();
    bool WriteBatch(const std::vector<std::string>& lines, std::string& why);
    void Close();

    const std::string path_;
    const uint64_t rotateAt_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::string> queue_;
    uint64_t appended_ = 0;
    uint64_t handled_ = 0;
    bool stop_ = false;
    bool failed_ = false;
    // Writer thread only.
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;  // of the open file
    bool reported_ = false;
    std::thread thread_;
};

}  // namespace st
