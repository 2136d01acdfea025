/*
 * Passes lines from callers to one writer thread, which takes everything queued as a single batch
 * and does the file work outside the lock. The queue, counters and stop and failure flags are
 * shared under mutex_; the file handle and its size belong to the writer thread. A line counts as
 * handled whether its batch was written or dropped, so a waiting Flush ends even when the disk
 * fails.
 */
#include "platform/analytics/JsonLinesWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace st {

// thread_ is declared last, so Loop starts only once the mutex, queue and counters it uses are
// built.
JsonLinesWriter::JsonLinesWriter(std::string path, uint64_t rotateAtBytes)
    : path_(std::move(path)), rotateAt_(rotateAtBytes), thread_([this] { Loop(); }) {}

JsonLinesWriter::~JsonLinesWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void JsonLinesWriter::Append(std::string line) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(line));
        ++appended_;
    }
    wake_.notify_one();
}

void JsonLinesWriter::Flush() {
    std::unique_lock lock(mutex_);
    // Lines appended during the wait do not prolong it: with appended_ at 7 here, it ends once
    // handled_ reaches 7.
    const uint64_t target = appended_;
    done_.wait(lock, [&] { return handled_ >= target; });
}

bool JsonLinesWriter::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void JsonLinesWriter::Loop() {
    std::vector<std::string> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // The queue must be empty too, so lines still queued when the destructor runs are written
        // first.
        if (queue_.empty() && stop_) break;
        batch.swap(queue_);
        lock.unlock();
        std::string why;
        const bool ok = WriteBatch(batch, why);
        if (!ok && !reported_) {
            reported_ = true;
            Log::Alert(Log::Level::Error, "analytics: cannot write \"" + path_ + "\": " + why +
                                              "; events are dropped until it can be written");
        }
        const uint64_t n = batch.size();
        batch.clear();
        lock.lock();
        if (!ok) failed_ = true;
        handled_ += n;
        done_.notify_all();
    }
    lock.unlock();
    Close();
}

bool JsonLinesWriter::WriteBatch(const std::vector<std::string>& lines, std::string& why) {
    if (path_.empty()) {
        why = "no folder for it (HOME is not set)";
        return false;
    }
    namespace fs = std::filesystem;
    uint64_t batchBytes = 0;
    for (const std::string& line : lines) batchBytes += line.size() + 1;
    std::error_code ec;
    if (!file_) size_ = fs::exists(path_, ec) ? fs::file_size(path_, ec) : 0;  // an earlier run's
    if (ec) size_ = 0;
    // An empty file takes a batch of whatever size. With a limit of 100 and 90 bytes in the file,
    // a batch of 10 still fits and one of 11 rotates.
    if (size_ > 0 && size_ + batchBytes > rotateAt_) {
        // Full: the file moves aside as the one before, and this batch begins a new one.
        Close();
        fs::rename(path_, path_ + ".1", ec);
        if (ec) {
            why = "cannot move the full file aside: " + ec.message();
            return false;
        }
        size_ = 0;
    }
    if (!file_) {
        const fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) {
            why = "cannot create its folder: " + ec.message();
            return false;
        }
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            why = std::strerror(errno);
            return false;
        }
    }
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) {
            why = std::strerror(errno);
            // Part of the batch may be in the file already; closing makes the next batch reopen it
            // and read its size again.
            Close();
            return false;
        }
    }
    if (std::fflush(file_) != 0) {
        why = std::strerror(errno);
        Close();
        return false;
    }
    size_ += batchBytes;
    return true;
}

void JsonLinesWriter::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace st
