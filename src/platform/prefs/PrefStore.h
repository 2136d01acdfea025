#pragma once
#include "platform/prefs/PrefDatabase.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace st {

// The saved profile: 32-bit signed integers under case-sensitive keys.
//
// The game sees only the three static operations, which act on the running runtime's store (its
// ProfileSystem). Reads come from memory; writes are kept in memory and marked dirty, and
// CommitFrame() at the end of each frame writes the frame's dirty keys to the SQLite file in one
// transaction, so a killed process keeps whole frames. A runtime's store is in memory until the
// engine opens a file in it; with no runtime running there is no store (a warning, nothing kept).
//
// Trouble never stops play: an unreadable file is moved aside and a fresh one started; another
// program's database is left alone and the store lives in memory; a profile that another running
// game has open, or that cannot be written, is played from without saving; a failing commit is
// reported once and retried at later commits, with the values kept in memory meanwhile. Each
// trouble is one line in the log and on stderr.
//
// Main thread only, like everything that touches it.
class PrefStore {
public:
    // ---- the game's operations, on the current store ----
    static int GetInt(std::string_view key, int defaultValue);
    static int GetInt(std::string_view key) { return GetInt(key, 0); }
    static void SetInt(std::string_view key, int value);

    // ---- the engine's side ----
    enum class OpenResult {
        Loaded,              // an existing profile
        Created,             // no profile there yet: a fresh one
        ReplacedUnreadable,  // the file there was moved aside; a fresh one in its place
        MemoryOnly,          // nothing will be saved this session (warned once)
    };

    // The running runtime's store, or null when none runs.
    static PrefStore* Current();

    // $XDG_DATA_HOME/stunttracks/profile.sqlite, else ~/.local/share/stunttracks/profile.sqlite;
    // empty when there is no home directory.
    static std::filesystem::path DefaultPath();

    PrefStore();
    ~PrefStore();  // closes, committing what is pending
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Closes any open file, then makes the store hold exactly the profile at `path` (directories
    // are created): values held before are dropped, never merged into another profile.
    OpenResult Open(const std::filesystem::path& path);
    OpenResult OpenDefault();

    // Writes the keys set since the last successful commit, in one transaction. Nothing to do is
    // nearly free. On failure the values stay in memory and pending, and are tried again next time.
    void CommitFrame();

    // Commits, then closes the file. The values stay readable in memory; nothing more is saved.
    void Close();

    // Close() and forget every value: a fresh in-memory store.
    void Reset();

    int Get(std::string_view key, int defaultValue) const;
    void Set(std::string_view key, int value);

    // Every entry, sorted by key (the state dump).
    std::vector<std::pair<std::string, int>> Entries() const;

    bool IsPersistent() const { return db_.IsOpen(); }
    // The profile's path, also when it could not be used; empty before Open and after Close.
    const std::filesystem::path& Path() const { return path_; }
    size_t PendingWrites() const { return dirty_.size(); }

private:
    struct Slot {
        int value = 0;
        bool dirty = false;
    };
    // Transparent, so a string_view finds its key without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    void Clear();
    OpenResult CarryOnInMemory(const std::string& why);

    Map values_;
    std::vector<Map::value_type*> dirty_;  // node pointers stay valid through rehashing
    PrefDatabase db_;
    std::filesystem::path path_;
    bool commitFailing_ = false;  // an error was logged; quiet until a commit succeeds again
};

}  // namespace st
