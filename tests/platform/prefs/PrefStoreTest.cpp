/*
 * Checks how PrefStore holds integers by key, when they reach the SQLite file and where that file
 * lies by default. The static SetInt and GetInt work on the current store, which belongs to the
 * fixture's Runtime; tests that need a second opening make a store of their own. A changed value
 * waits in memory until CommitFrame, Close or the opening of another profile writes it, so the
 * order of these calls decides what a reader of the file sees.
 */
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using st::PrefStore;
using Entries = std::vector<std::pair<std::string, int>>;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    // No profile is opened here, so a test that doesn't open one works on values in memory alone.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "stunt-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        st::Log::ClearMemory();
        rt_ = std::make_unique<st::Runtime>();  // its store is the current one
    }
    void TearDown() override {
        // The store goes before the folder that holds its files.
        rt_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::unique_ptr<st::Runtime> rt_;
};

// Reads the file the way the sqlite3 shell would, beside the game's own connection.
std::optional<int> ReadFromFile(const fs::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> result;
    // Read-only, so a missing file is not created by looking at it; the open fails and the result
    // stays empty.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // Without a row the result stays empty, which lets a test tell an absent key from a
            // stored 0.
            if (sqlite3_step(stmt) == SQLITE_ROW) result = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return result;
}

TEST_F(PrefStoreTest, AbsentKeysReadTheCallersDefaultAndStoredZeroIsNotAbsent) {
    EXPECT_EQ(PrefStore::GetInt("Coins", 100), 100);
    EXPECT_EQ(PrefStore::GetInt("Coins"), 0);

    PrefStore::SetInt("Coins", 0);
    EXPECT_EQ(PrefStore::GetInt("Coins", 100), 0);

    // Case-sensitive, and a view into a longer buffer finds its own key only.
    PrefStore::SetInt("coins", 5);
    EXPECT_EQ(PrefStore::GetInt("Coins", 100), 0);
    const std::string buffer = "CoinsAndMore";
    // The view has no terminator after "Coins". A store that read on to the end of the buffer
    // would save "CoinsAndMore", and the last check would find 42 instead of -1.
    PrefStore::SetInt(std::string_view(buffer).substr(0, 5), 42);
    EXPECT_EQ(PrefStore::GetInt("Coins"), 42);
    EXPECT_EQ(PrefStore::GetInt(buffer, -1), -1);
}

TEST_F(PrefStoreTest, EntriesAreSortedByKey) {
    PrefStore::SetInt("level", 2);
    PrefStore::SetInt("CurrentCar", 3);
    PrefStore::SetInt("1sttimefail", 1);
    PrefStore::SetInt("CarLock10", 0);
    PrefStore::SetInt("CarLock2", 1);
    PrefStore::SetInt("level", 4);  // overwrites, no second entry
    // The order is that of the character codes: digits, then capitals, then small letters. Numbers
    // inside a key are not weighed, so CarLock10 comes before CarLock2 because '1' is less than
    // '2'.
    EXPECT_EQ(PrefStore::Current()->Entries(),
              (Entries{{"1sttimefail", 1}, {"CarLock10", 0}, {"CarLock2", 1}, {"CurrentCar", 3}, {"level", 4}}));
}

TEST_F(PrefStoreTest, ValuesSurviveCloseAndReopen) {
    const fs::path path = dir_ / "profile.sqlite";
    // Covers both ends of the int range, a stored zero, and an empty key, which is a key like the
    // others.
    const Entries saved = {{"", 7}, {"Coins", INT_MAX}, {"Key with spaces", -1}, {"Mode", 0}, {"low", INT_MIN}};
    {
        PrefStore store;
        ASSERT_EQ(store.Open(path), PrefStore::OpenResult::Created);
        for (const auto& [key, value] : saved) store.Set(key, value);
        store.CommitFrame();
        store.Set("late", 9);  // set after the last frame: Close still saves it
        store.Close();
    }
    PrefStore reopened;
    ASSERT_EQ(reopened.Open(path), PrefStore::OpenResult::Loaded);
    Entries expected = saved;
    expected.emplace_back("late", 9);
    // "late" belongs before "low", so the list has to be sorted again after the append.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reopened.Entries(), expected);
    // Creating, saving and loading without trouble leaves nothing in the log.
    EXPECT_TRUE(st::Log::Lines().empty());
}

TEST_F(PrefStoreTest, CommitFrameWritesOnlyThatFramesChanges) {
    const fs::path path = dir_ / "profile.sqlite";
    PrefStore& store = *PrefStore::Current();
    ASSERT_EQ(store.Open(path), PrefStore::OpenResult::Created);

    PrefStore::SetInt("Coins", 150);
    PrefStore::SetInt("Coins", 250);
    PrefStore::SetInt("Sound", 0);
    // Three calls but two keys: Coins waits once, with its latest value 250.
    EXPECT_EQ(store.PendingWrites(), 2u);
    EXPECT_EQ(ReadFromFile(path, "Coins"), std::nullopt);  // not before the frame ends

    store.CommitFrame();
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_EQ(ReadFromFile(path, "Coins"), 250);
    EXPECT_EQ(ReadFromFile(path, "Sound"), 0);

    // Rewriting a value it already holds is no change; a changed key is written alone, so a
    // value edited in the file meanwhile is left as it is.
    PrefStore::SetInt("Coins", 250);
    // The store compares with the value it holds, so an equal one does not become pending.
    EXPECT_EQ(store.PendingWrites(), 0u);
    sqlite3* shell = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &shell), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(shell, "UPDATE prefs SET value = 1 WHERE key = 'Sound'", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the next commit, so this connection can't stand in its way.
    sqlite3_close(shell);
    PrefStore::SetInt("Coins", 300);
    store.CommitFrame();
    EXPECT_EQ(ReadFromFile(path, "Coins"), 300);
    EXPECT_EQ(ReadFromFile(path, "Sound"), 1);
}

TEST_F(PrefStoreTest, OpeningAProfileDropsValuesHeldBefore) {
    PrefStore& store = *PrefStore::Current();
    PrefStore::SetInt("Coins", 5000);  // in memory, before any file
    ASSERT_EQ(store.Open(dir_ / "a.sqlite"), PrefStore::OpenResult::Created);
    EXPECT_EQ(PrefStore::GetInt("Coins", 100), 100);

    PrefStore::SetInt("UnlockedLevels", 7);
    ASSERT_EQ(store.Open(dir_ / "b.sqlite"), PrefStore::OpenResult::Created);  // commits a.sqlite first
    EXPECT_EQ(PrefStore::GetInt("UnlockedLevels", 1), 1);
    ASSERT_EQ(store.Open(dir_ / "a.sqlite"), PrefStore::OpenResult::Loaded);
    // Coins is missing here, so the 5000 set before any file was open was dropped and not saved
    // into a.sqlite. UnlockedLevels is there because opening b.sqlite saved it first.
    EXPECT_EQ(store.Entries(), (Entries{{"UnlockedLevels", 7}}));
}

TEST_F(PrefStoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/stunttracks/profile.sqlite"},
        {nullptr, "/home/p", "/home/p/.local/share/stunttracks/profile.sqlite"},
        {"", "/home/p", "/home/p/.local/share/stunttracks/profile.sqlite"},
        {"relative/dir", "/home/p", "/home/p/.local/share/stunttracks/profile.sqlite"},  // must be absolute
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers from getenv. An unset
    // variable is kept apart from an empty one, so each can be put back as it was.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(PrefStore::DefaultPath(), fs::path(c.expected)) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }

    // The directories are made on first use.
    setenv("XDG_DATA_HOME", (dir_ / "new" / "share").c_str(), 1);
    EXPECT_EQ(PrefStore::Current()->OpenDefault(), PrefStore::OpenResult::Created);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "new" / "share" / "stunttracks" / "profile.sqlite"));

    // The environment belongs to the whole process, so later tests would see these changes. The
    // checks above are all EXPECTs, so a failed one still lets the test get here.
    if (savedXdg) setenv("XDG_DATA_HOME", savedXdg->c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", savedHome->c_str(), 1); else unsetenv("HOME");
}

}  // namespace
