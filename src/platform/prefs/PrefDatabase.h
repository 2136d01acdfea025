#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace st {

// The SQLite file behind PrefStore: recognises a profile, creates a fresh one, loads its rows and
// writes upserts inside one transaction. It never decides what to do with a bad file; it only says
// which kind of bad it is, so the store can move it aside or carry on in memory.
//
// Profile format: PRAGMA application_id = kApplicationId, PRAGMA user_version = kSchemaVersion, and
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647))
//   STRICT, WITHOUT ROWID
// in WAL mode with synchronous=NORMAL (a commit survives a killed process).
class PrefDatabase {
public:
    static constexpr int kApplicationId = 0x53545046;  // "STPF"
    static constexpr int kSchemaVersion = 1;

    enum class Status {
        Loaded,           // an existing profile, rows read
        Created,          // no file (or an empty one): a fresh profile was written
        NotAProfile,      // garbage, another schema, or damaged pages
        ForeignDatabase,  // a sound SQLite database of some other program: to be left alone
        InUse,            // another running game has it open; rows read, nothing to be written
        ReadOnly,         // the file or its folder cannot be written; rows read
        CannotUse,        // the location cannot be read or written; the file was not judged
    };
    struct OpenResult {
        Status status = Status::CannotUse;
        std::string detail;  // why, for the log; empty when all went well
    };
    using Rows = std::vector<std::pair<std::string, int>>;

    PrefDatabase() = default;
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Opens (creating directories and the file when missing) and fills `rows` when Loaded. On any
    // other status the handle is closed again; `rows` is empty except for InUse and ReadOnly,
    // where the profile could be read but must not be written, so play goes on from its values.
    //
    // One game writes a profile at a time: an open database holds an exclusive lock on a small
    // file beside it ("<path>-lock", kept between runs). The lock lives on its own file because
    // closing any other descriptor of the database file would drop SQLite's own locks on it.
    OpenResult Open(const std::filesystem::path& path, Rows& rows);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // One transaction: Begin, Write..., Commit; Rollback after any failure. Each returns false on
    // failure with LastError() telling why. Write binds the key without copying it: it must stay
    // alive until the next Write or Commit.
    bool Begin();
    bool Write(std::string_view key, int value);
    bool Commit();
    void Rollback();
    const std::string& LastError() const { return lastError_; }

    // Renames `path` (with its -wal, -shm and -journal files) to a new unique name beside it,
    // "<stem>.unreadable-<date>-<time>[-n]<ext>". Returns the new name, or nullopt with `error` set
    // (and nothing moved).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          std::string& error);

private:
    enum class Lock { Held, HeldElsewhere, Unavailable };
    Lock TakeLock(const std::filesystem::path& path);
    void ReleaseLock();
    int OpenHandle(const std::filesystem::path& path, bool readOnly, bool immutable);
    OpenResult ReadWithoutWriting(const std::filesystem::path& path, Rows& rows, Status status, std::string why);
    OpenResult Inspect(const std::filesystem::path& path, Rows& rows, bool mayWrite);
    OpenResult CreateSchema(const std::filesystem::path& path);
    OpenResult SetUpForWrites(const std::filesystem::path& path, Status status);
    OpenResult LoadRows(const std::filesystem::path& path, Rows& rows);
    OpenResult Fail(int rc, std::string_view what);
    bool Prepare(const char* sql, sqlite3_stmt** stmt);
    bool Step(sqlite3_stmt* stmt);
    void SetError(std::string_view what);

    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string lastError_;
};

}  // namespace st
