#include "platform/prefs/PrefDatabase.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

namespace fs = std::filesystem;

namespace st {
namespace {

// A commit waits this long for another writer (say, the sqlite3 shell) before it is retried at a
// later frame; long enough to ride out a checkpoint, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 20;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1398034502;"  // kApplicationId, checked below
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
static_assert(PrefDatabase::kApplicationId == 1398034502);
static_assert(PrefDatabase::kSchemaVersion == 1);

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool IsFormatError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A file name as a SQLite URI path: only the characters that would end or escape it are encoded.
std::string UriPath(const fs::path& path) {
    std::string out;
    for (const char ch : path.string()) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned>(static_cast<unsigned char>(ch)));
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

bool Writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

PrefDatabase::~PrefDatabase() { Close(); }

void PrefDatabase::Close() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);  // rolls back an open transaction, checkpoints the WAL
        db_ = nullptr;
    }
    ReleaseLock();  // only now: the lock tells others the file is being written
}

PrefDatabase::Lock PrefDatabase::TakeLock(const fs::path& path) {
    fs::path lockPath = path;
    lockPath += "-lock";
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Lock::Unavailable;  // a folder we may not write to
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            ::close(fd);
            return Lock::HeldElsewhere;
        }
        // A file system without locks: nothing to learn about other games; carry on as before.
    }
    lockFd_ = fd;  // released by the kernel too when the process dies, however it dies
    return Lock::Held;
}

void PrefDatabase::ReleaseLock() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

int PrefDatabase::OpenHandle(const fs::path& path, bool readOnly, bool immutable) {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    int rc = SQLITE_OK;
    if (!readOnly) {
        rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
        // Immutable: for a WAL file in a folder where SQLite cannot create the shared index.
        const std::string uri = "file:" + UriPath(path) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    return rc;
}

PrefDatabase::OpenResult PrefDatabase::Open(const fs::path& path, Rows& rows) {
    Close();
    rows.clear();
    lastError_.clear();

    std::error_code ec;
    if (fs::is_directory(path, ec)) return {Status::CannotUse, "the path is a directory"};
    const fs::path parent = path.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return {Status::CannotUse, "cannot create directory " + parent.string() + ": " + ec.message()};
    }

    switch (TakeLock(path)) {
        case Lock::HeldElsewhere:
            return ReadWithoutWriting(path, rows, Status::InUse, "the profile is in use by another running game");
        case Lock::Unavailable: return ReadWithoutWriting(path, rows, Status::ReadOnly, "its folder is read-only");
        case Lock::Held: break;
    }
    if (fs::exists(path, ec) && !Writable(path))
        return ReadWithoutWriting(path, rows, Status::ReadOnly, "the file is read-only");
    // WAL mode creates files beside the profile.
    if (!Writable(parent.empty() ? fs::path(".") : parent))
        return ReadWithoutWriting(path, rows, Status::ReadOnly, "its folder is read-only");

    const int rc = OpenHandle(path, false, false);
    if (rc != SQLITE_OK) return Fail(rc, "cannot open the file");
    return Inspect(path, rows, true);
}

PrefDatabase::OpenResult PrefDatabase::ReadWithoutWriting(const fs::path& path, Rows& rows, Status status,
                                                          std::string why) {
    std::error_code ec;
    OpenResult result{status, std::move(why)};
    if (!fs::exists(path, ec)) {
        Close();
        return result;  // nothing to play from
    }
    for (const bool immutable : {false, true}) {
        rows.clear();
        const int rc = OpenHandle(path, true, immutable);
        OpenResult read = rc == SQLITE_OK ? Inspect(path, rows, false) : Fail(rc, "cannot open the file");
        Close();
        if (read.status == Status::Loaded) return result;
        rows.clear();
        if (read.status == Status::CannotUse && !immutable) continue;
        // What is not a profile is for the writing game to judge, or (read-only) still to report.
        if (status == Status::InUse || read.status == Status::CannotUse) return result;
        return read;
    }
    return result;
}

PrefDatabase::OpenResult PrefDatabase::Fail(int rc, std::string_view what) {
    std::string detail(what);
    detail += ": ";
    detail += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return {IsFormatError(rc) ? Status::NotAProfile : Status::CannotUse, std::move(detail)};
}

PrefDatabase::OpenResult PrefDatabase::Inspect(const fs::path& path, Rows& rows, bool mayWrite) {
    // Only reads until the file is known to be ours: a foreign database is left as it was.
    auto queryInt = [this](const char* sql, int64_t& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int64(stmt, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    };
    int64_t appId = 0, version = 0, objects = 0;
    int rc = queryInt("PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt("SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read the file");

    const bool readOnly = !mayWrite || sqlite3_db_readonly(db_, "main") == 1;
    if (appId == 0 && version == 0 && objects == 0) {
        if (readOnly) {
            Close();
            return {Status::CannotUse, "the file is read-only"};
        }
        return CreateSchema(path);
    }
    if (appId != kApplicationId) {
        // A sound database of another program: someone's data, not ours to move or overwrite.
        Close();
        return {Status::ForeignDatabase, "it is a database of some other program"};
    }
    if (version != kSchemaVersion) {
        Close();
        return {Status::NotAProfile, "unknown profile version " + std::to_string(version)};
    }

    {
        // Structure only: a value outside the CHECK range (a hand edit) costs that entry, not the
        // whole profile; LoadRows skips it.
        sqlite3_exec(db_, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        std::string verdict;
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db_, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "integrity check failed");
        if (verdict != "ok") {
            Close();
            return {Status::NotAProfile, "integrity check failed: " + verdict};
        }
    }

    OpenResult loaded = LoadRows(path, rows);
    if (loaded.status != Status::Loaded) return loaded;
    if (!mayWrite) return loaded;  // the caller closes
    if (readOnly) {
        Close();
        return {Status::ReadOnly, "the file is read-only"};  // rows stay: play on from them
    }

    return SetUpForWrites(path, Status::Loaded);
}

PrefDatabase::OpenResult PrefDatabase::CreateSchema(const fs::path& path) {
    if (sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(sqlite3_errcode(db_), "cannot create the profile");
    return SetUpForWrites(path, Status::Created);
}

PrefDatabase::OpenResult PrefDatabase::SetUpForWrites(const fs::path& path, Status status) {
    sqlite3_stmt* journal = nullptr;
    std::string mode;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &journal, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(journal)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(journal, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(journal);
    if (rc != SQLITE_OK) return Fail(rc, "cannot set up the file");
    if (mode != "wal")
        Log::Alert(Log::Level::Warning, "Profile " + path.string() + ": WAL journal unavailable, using " + mode);

    if (sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        !Prepare("BEGIN IMMEDIATE", &begin_) || !Prepare("COMMIT", &commit_) ||
        !Prepare("ROLLBACK", &rollback_) || !Prepare(kUpsert, &upsert_)) {
        return Fail(sqlite3_errcode(db_), "cannot set up the file");
    }
    return {status, {}};
}

PrefDatabase::OpenResult PrefDatabase::LoadRows(const fs::path& path, Rows& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Our id and version but no usable prefs table: someone else's schema under our name.
        if (IsFormatError(rc)) return Fail(rc, "cannot read the entries");
        std::string detail = std::string("the entries table is missing or wrong: ") + sqlite3_errmsg(db_);
        Close();
        return {Status::NotAProfile, std::move(detail)};
    }
    Rows loaded;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int64_t value = sqlite3_column_int64(stmt, 1);
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            // Only a hand edit gets past the table's checks. The row stays in the file untouched.
            Log::Alert(Log::Level::Warning, "Profile " + path.string() + ": ignoring entry \"" + key +
                                                "\", its value is not a 32-bit integer");
            continue;
        }
        loaded.emplace_back(std::move(key), static_cast<int>(value));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, "cannot read the entries");
    rows = std::move(loaded);
    return {Status::Loaded, {}};
}

bool PrefDatabase::Prepare(const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
}

void PrefDatabase::SetError(std::string_view what) {
    lastError_.assign(what);
    lastError_ += ": ";
    lastError_ += db_ ? sqlite3_errmsg(db_) : "the file is not open";
}

bool PrefDatabase::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        SetError(sqlite3_sql(stmt));
        sqlite3_reset(stmt);
        return false;
    }
    sqlite3_reset(stmt);
    return true;
}

bool PrefDatabase::Begin() {
    if (!db_) {
        SetError("begin");
        return false;
    }
    return Step(begin_);
}

bool PrefDatabase::Write(std::string_view key, int value) {
    // SQLITE_STATIC: the caller keeps the key alive; a null pointer would bind NULL, not "".
    sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const bool ok = Step(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

bool PrefDatabase::Commit() { return Step(commit_); }

void PrefDatabase::Rollback() {
    if (db_ && !sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
}

std::optional<fs::path> PrefDatabase::MoveAside(const fs::path& path, std::string& error) {
    static constexpr std::array<const char*, 3> kSidecars = {"-wal", "-shm", "-journal"};
    const auto withSuffix = [](const fs::path& p, const char* suffix) {
        fs::path r = p;
        r += suffix;
        return r;
    };

    char stamp[32] = "unknown-time";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::error_code ec;
    fs::path target;
    for (int n = 0; n < 1000 && target.empty(); ++n) {
        std::string name = path.stem().string() + ".unreadable-" + stamp;
        if (n > 0) {
            // Appended piece by piece: "-" + to_string(n) trips a false -Wrestrict in GCC 12 at -O3.
            name += '-';
            name += std::to_string(n);
        }
        name += path.extension().string();
        fs::path candidate = path.parent_path() / name;
        bool taken = fs::exists(candidate, ec);
        for (const char* s : kSidecars) taken = taken || fs::exists(withSuffix(candidate, s), ec);
        if (!taken) target = std::move(candidate);
    }
    if (target.empty()) {
        error = "no free name beside it";
        return std::nullopt;
    }

    // Side files first: a stale WAL left at the old name would be replayed into the fresh profile.
    std::vector<std::pair<fs::path, fs::path>> moved;
    const auto undo = [&moved] {
        std::error_code ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ignored);
    };
    for (const char* s : kSidecars) {
        const fs::path from = withSuffix(path, s);
        if (!fs::exists(from, ec)) continue;
        const fs::path to = withSuffix(target, s);
        fs::rename(from, to, ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            undo();
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot rename it: " + ec.message();
        undo();
        return std::nullopt;
    }
    return target;
}

}  // namespace st
