// A profile that can't be read, a place that can't be written, a commit that fails: play goes on,
// nothing already saved is lost, and the log says once what happened and where.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using st::Log;
using st::PrefStore;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are there before the caller opens the file. An existing file is truncated first.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same seed gives the same bytes on each call, so a test can build the expected contents again
// instead of keeping them. The cast keeps the low 8 bits of each number drawn.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// Runs SQL on the file from a connection of its own, as another program would.
void Exec(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failing ASSERT returns from this helper alone; the test that called it runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // The text may hold several statements, which run in order until one fails. This is an EXPECT
    // so that the message is still freed and the connection closed after a failure.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Leaves a closed profile holding key0 = 0, key1 = 1 and so on; with keys = 0 it has its tables
// but no entries. No file may exist at the path yet, or Open would not answer Created.
void MakeProfile(const fs::path& path, int keys) {
    PrefStore store;
    ASSERT_EQ(store.Open(path), PrefStore::OpenResult::Created);
    for (int i = 0; i < keys; ++i) store.Set("key" + std::to_string(i), i);
    store.Close();  // checkpoints: everything is in the main file, no -wal left
    ASSERT_FALSE(fs::exists(path.string() + "-wal"));
}

// Sorted because a directory is listed in no set order. Comparing the whole extension leaves out a
// WAL moved along with its database: a name ending in ".sqlite-wal" has the extension
// ".sqlite-wal", not ".sqlite".
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("profile.unreadable-", 0) == 0 && entry.path().extension() == ".sqlite") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class PrefStoreRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so it needs a buffer it can change, and
        // dir_ can be set only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "stunt-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ / "profile.sqlite";
        Log::ClearMemory();
        rt_ = std::make_unique<st::Runtime>();  // its store is the current one
    }
    void TearDown() override {
        // The runtime and its store go first, so that no profile is still open when its folder is
        // deleted. With the error code, a failing cleanup does not throw.
        rt_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The fresh profile left in place of a bad one is a working one.
    void ExpectFreshProfileWorks() {
        // Needs path_ to be open in the current store. Closing saves the value, and the second
        // store then has to find exactly this one entry, so anything carried over from the bad
        // file would show as well.
        PrefStore::SetInt("Coins", 321);
        PrefStore::Current()->Close();
        PrefStore reopened;
        ASSERT_EQ(reopened.Open(path_), PrefStore::OpenResult::Loaded);
        EXPECT_EQ(reopened.Entries(), (std::vector<std::pair<std::string, int>>{{"Coins", 321}}));
    }

    fs::path dir_;
    // SetUp only names this file. A test that opens it without making it first gets Created.
    fs::path path_;
    std::unique_ptr<st::Runtime> rt_;
};

TEST_F(PrefStoreRecoveryTest, UnreadableFileIsMovedAsideUntouchedAndPlayStartsFresh) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"garbage bytes, with a garbage WAL beside",
         [](const fs::path& p) {
             WriteBytes(p, RandomBytes(3000, 1));
             // SQLite looks for a WAL under the database's full name plus "-wal", so this one
             // would be taken as belonging to whatever database lies at p.
             WriteBytes(p.string() + "-wal", RandomBytes(5000, 2));
         }},
        {"a profile of another version",
         [](const fs::path& p) {
             MakeProfile(p, 3);
             // The profile is otherwise one that would load, so the version alone must make Open
             // refuse it.
             Exec(p, "PRAGMA user_version = 2");
         }},
        {"our id but no entries table",
         [](const fs::path& p) { Exec(p, "PRAGMA application_id = 1398034502; PRAGMA user_version = 1; CREATE TABLE x(y);"); }},
        {"a profile with damaged pages",
         [](const fs::path& p) {
             // Enough entries for the database to reach beyond its first page.
             MakeProfile(p, 400);
             // Opened for reading and writing, because writing alone would truncate the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096 + 8);  // inside page 2, past its header
             // The junk covers bytes 4104 to 7103, all within page 2 (4096 to 8191). Page 1 with
             // the file header stays whole, so the file still looks like a profile until its
             // contents are read.
             const std::string junk = RandomBytes(3000, 3);
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ended with the store closed, so its files can go and this one starts in
        // an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(path_);
        // Read before Open, which moves the file away from this path.
        const std::string original = ReadBytes(path_);
        const bool hadWal = fs::exists(path_.string() + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(path_.string() + "-wal") : "";
        // Making the file may open stores too; only what the Open below logs should be counted.
        Log::ClearMemory();

        ::testing::internal::CaptureStderr();
        ASSERT_EQ(PrefStore::Current()->Open(path_), PrefStore::OpenResult::ReplacedUnreadable);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(PrefStore::Current()->Entries().empty());
        EXPECT_EQ(PrefStore::GetInt("Coins", 100), 100);

        const auto aside = MovedAside(dir_);
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure prints the message and not thousands of
        // raw bytes.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file was changed";
        // SQLite may empty a WAL that is garbage itself; what matters is that it went along
        // instead of being replayed into the fresh profile.
        EXPECT_FALSE(hadWal && ReadBytes(path_.string() + "-wal") == originalWal) << "the old WAL stayed behind";
        const auto lines = Log::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path_.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("moved it to " + aside[0].string()), std::string::npos) << lines[0];
        EXPECT_EQ(err, "stunttracks: " + lines[0] + "\n");  // the player hears of it too

        ExpectFreshProfileWorks();
    }
}

// Such a file is readable but not ours, so it must be neither moved nor written. The first case
// shows that a table named prefs, even with a Coins entry in it, does not make a database a
// profile.
TEST_F(PrefStoreRecoveryTest, AnotherProgramsDatabaseIsLeftWhereItIsAndPlayGoesOnInMemory) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"a database with a prefs table too",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES('Coins', 999999);"},
        {"a database with its own application id", "PRAGMA application_id = 42; CREATE TABLE notes(t TEXT);"},
        {"notes of some other tool", "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('keep me');"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Exec(path_, c.sql);
        const std::string original = ReadBytes(path_);
        Log::ClearMemory();

        ::testing::internal::CaptureStderr();
        ASSERT_EQ(PrefStore::Current()->Open(path_), PrefStore::OpenResult::MemoryOnly);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(PrefStore::Current()->IsPersistent());
        EXPECT_EQ(PrefStore::GetInt("Coins", 100), 100);  // nothing of its data is taken for ours
        PrefStore::SetInt("Coins", 5);
        PrefStore::Current()->CommitFrame();
        EXPECT_EQ(PrefStore::GetInt("Coins"), 5);
        // Closed before the file is compared, so that a write made only on closing would be
        // noticed too.
        PrefStore::Current()->Close();

        EXPECT_TRUE(MovedAside(dir_).empty());
        EXPECT_TRUE(ReadBytes(path_) == original) << "the other program's file was changed";
        const auto lines = Log::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path_.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("left it as it is"), std::string::npos) << lines[0];
        EXPECT_EQ(err, "stunttracks: " + lines[0] + "\n");
    }
}

TEST_F(PrefStoreRecoveryTest, EachUnreadableFileGetsItsOwnName) {
    for (unsigned round = 0; round < 3; ++round) {
        // The round is the seed, so the three files differ. Each one overwrites the fresh profile
        // that the round before left at the same path.
        WriteBytes(path_, RandomBytes(500, round));
        ASSERT_EQ(PrefStore::Current()->Open(path_), PrefStore::OpenResult::ReplacedUnreadable);
        PrefStore::Current()->Close();
    }
    const auto aside = MovedAside(dir_);
    ASSERT_EQ(aside.size(), 3u);
    // The names need not sort in the order of the rounds, so the contents are sorted on both sides
    // before they are compared.
    std::vector<std::string> contents;
    for (const auto& p : aside) contents.push_back(ReadBytes(p));
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {RandomBytes(500, 0), RandomBytes(500, 1), RandomBytes(500, 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected) << "a moved file was overwritten";
}

TEST_F(PrefStoreRecoveryTest, UnwritableLocationWarnsOnceAndPlaysOnInMemory) {
    struct Case {
        const char* what;
        // Prepares the obstacle and returns the path to open. The last case uses /proc, where not
        // even root can create a folder, so it holds whoever runs the tests.
        std::function<fs::path(const fs::path& dir)> make;
    };
    const Case cases[] = {
        {"a directory where the folder should be is a file",
         [](const fs::path& dir) {
             // No folder can be created below a regular file.
             WriteBytes(dir / "plain", "not a folder");
             return dir / "plain" / "stunttracks" / "profile.sqlite";
         }},
        {"the path is a directory",
         [](const fs::path& dir) {
             fs::create_directories(dir / "profile.sqlite");
             return dir / "profile.sqlite";
         }},
        {"a folder that can't hold files", [](const fs::path&) { return fs::path("/proc/stunttracks-test/profile.sqlite"); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.make(dir_);
        Log::ClearMemory();
        PrefStore& store = *PrefStore::Current();
        ASSERT_EQ(store.Open(path), PrefStore::OpenResult::MemoryOnly);
        EXPECT_FALSE(store.IsPersistent());

        // Three frames with a change in each would bring three warnings if every commit
        // complained; the log must still hold one line at the end.
        for (int frame = 1; frame <= 3; ++frame) {
            PrefStore::SetInt("Coins", 100 * frame);
            store.CommitFrame();
        }
        EXPECT_EQ(PrefStore::GetInt("Coins"), 300);
        // Without a file the changes still count as done at the end of a frame, so they don't pile
        // up while the game runs.
        EXPECT_EQ(store.PendingWrites(), 0u);
        store.Close();

        const auto lines = Log::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("progress will not be saved"), std::string::npos) << lines[0];
        // This is false for a missing path and for a directory, so it fits all three cases.
        EXPECT_FALSE(fs::is_regular_file(path));
    }
}

TEST_F(PrefStoreRecoveryTest, FailingCommitKeepsValuesAndSavesThemLater) {
    PrefStore& store = *PrefStore::Current();
    ASSERT_EQ(store.Open(path_), PrefStore::OpenResult::Created);
    PrefStore::SetInt("Coins", 100);
    store.CommitFrame();

    // Another program holds the write lock: our commits fail until it lets go.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    PrefStore::SetInt("Coins", 200);
    PrefStore::SetInt("UnlockedLevels", 3);
    store.CommitFrame();
    PrefStore::SetInt("Coins", 250);  // changed again while saving fails: the latest value is saved
    store.CommitFrame();
    // Pending writes are counted by key: Coins was set twice and UnlockedLevels once, which makes
    // 2.
    EXPECT_EQ(store.PendingWrites(), 2u);
    EXPECT_EQ(PrefStore::GetInt("Coins"), 250);
    EXPECT_EQ(PrefStore::GetInt("UnlockedLevels"), 3);
    // Two commits have failed by now, but only the first is logged.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("Could not save the profile " + path_.string()), std::string::npos);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing was set since the failure, so this commit has just the kept changes to write.
    store.CommitFrame();
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_EQ(Log::Count("saved again"), 1u);
    store.Close();

    PrefStore reopened;
    ASSERT_EQ(reopened.Open(path_), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(reopened.Entries(), (std::vector<std::pair<std::string, int>>{{"Coins", 250}, {"UnlockedLevels", 3}}));
}

TEST_F(PrefStoreRecoveryTest, HandEditedValueOutOfRangeIsSkippedAndKeptInTheFile) {
    MakeProfile(path_, 0);
    Exec(path_, "PRAGMA ignore_check_constraints = ON;"
                "INSERT INTO prefs VALUES('Coins', 1099511627776), ('Sound', 0);");

    ASSERT_EQ(PrefStore::Current()->Open(path_), PrefStore::OpenResult::Loaded);
    // The low 32 bits of 2^40 are all zero, so a value cut down to an int would read as 0. Getting
    // the default 100 proves the entry was skipped.
    EXPECT_EQ(PrefStore::GetInt("Coins", 100), 100);
    // The stored 0 differs from the default 1, so the good entry beside the bad one was really
    // loaded.
    EXPECT_EQ(PrefStore::GetInt("Sound", 1), 0);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("\"Coins\""), std::string::npos) << Log::Lines()[0];
    EXPECT_NE(Log::Lines()[0].find(path_.string()), std::string::npos) << Log::Lines()[0];
    PrefStore::Current()->Close();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coins'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Read as 64 bits, since sqlite3_column_int would return only the low half, which is 0.
    EXPECT_EQ(sqlite3_column_int64(stmt, 0), 1099511627776LL);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
