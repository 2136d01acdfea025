// The profile and the other per-run state belong to a Runtime: a new runtime starts clean, the
// file is saved when its runtime goes, and profiles saved by earlier builds load unchanged.
#include "platform/core/AutomationHooks.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/ProfileSystem.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace st;
using Entries = std::vector<std::pair<std::string, int>>;

namespace {

// A profile written by the game before its store moved into the runtime (0.9.0 at be4c0ee): a
// first session in the menu (daily reward claimed, music off, level 3 picked with four
// unlocked). saved_0_9_0.entries lists its rows.
const fs::path kSavedProfile = fs::path(STUNT_SOURCE_ASSETS) / ".." / "tests" / "platform" / "prefs" / "saved_0_9_0.sqlite";

struct PerRunState {
    const char* name;
    std::function<void()> change;     // in the first runtime
    std::function<bool()> isDefault;  // in the next one
};

class ProfileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearMemory(); }
};

TEST_F(ProfileSystemTest, EveryPerRunStateStartsAfreshInTheNextRuntime) {
    const PerRunState cases[] = {
        {"profile value", [] { PrefStore::SetInt("Coins", 4000); }, [] { return PrefStore::GetInt("Coins", -1) == -1; }},
        {"quit request", [] { Application::Quit(); }, [] { return !Application::quitRequested(); }},
        {"scripted input", [] { AutomationHooks::SetScriptedInput("gas", 1); },
         [] { return AutomationHooks::scriptedInput("gas") == 0.0f; }},
        {"time scale", [] { Time::SetTimeScale(0.25f); }, [] { return Time::timeScale() == 1.0f; }},
        {"gravity", [] { Physics::SetGravity(Vec3(0, -3, 0)); }, [] { return Physics::gravity() == Vec3(0, -9.81f, 0); }},
    };
    for (const PerRunState& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Runtime first;
            first.NewScene();
            c.change();
            EXPECT_FALSE(c.isDefault()) << "the change did not take in its own runtime";
            first.Step();
            EXPECT_FALSE(c.isDefault()) << "the change did not last the frame";
        }
        Runtime next;
        next.NewScene();
        EXPECT_TRUE(c.isDefault());
    }
}

TEST_F(ProfileSystemTest, ANestedRuntimeHasItsOwnStoreAndTheOuterOneComesBack) {
    Runtime outer;
    PrefStore::SetInt("Coins", 10);
    {
        Runtime inner;
        EXPECT_EQ(PrefStore::GetInt("Coins", -1), -1);
        PrefStore::SetInt("Coins", 20);
        EXPECT_EQ(PrefStore::Current(), &inner.system<ProfileSystem>()->store());
    }
    EXPECT_EQ(PrefStore::Current(), &outer.system<ProfileSystem>()->store());
    EXPECT_EQ(PrefStore::GetInt("Coins", -1), 10);
}

TEST_F(ProfileSystemTest, WithNoRuntimeAReadGetsTheDefaultAndAWriteIsRefusedAloud) {
    ASSERT_EQ(Runtime::current(), nullptr);
    EXPECT_EQ(PrefStore::Current(), nullptr);
    PrefStore::SetInt("Coins", 5);
    EXPECT_EQ(PrefStore::GetInt("Coins", 7), 7);
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"Coins\" not kept"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"Coins\" read as its default"), std::string::npos) << lines[1];
}

TEST_F(ProfileSystemTest, TheFrameEndCommitsAndTheRuntimesEndSavesWhatIsLeft) {
    test::TempDir dir("profile_system");
    const fs::path path = dir / "profile.sqlite";
    {
        Runtime rt;
        rt.NewScene();
        ASSERT_EQ(PrefStore::Current()->Open(path), PrefStore::OpenResult::Created);
        PrefStore::SetInt("UnlockedLevels", 3);
        rt.Step();
        EXPECT_EQ(PrefStore::Current()->PendingWrites(), 0u) << "the frame's end commits";
        PrefStore::SetInt("Coins", 250);  // after the last frame
    }
    PrefStore reopened;
    ASSERT_EQ(reopened.Open(path), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(reopened.Entries(), (Entries{{"Coins", 250}, {"UnlockedLevels", 3}}));
}

// The table's own definition, as SQLite keeps it.
std::string Schema(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string sql;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return sql;
}

const Entries& SavedEntries() {
    static const Entries entries = {
#include "saved_0_9_0.entries"
    };
    return entries;
}

TEST_F(ProfileSystemTest, AProfileSavedByTheEarlierBuildLoadsUnchanged) {
    test::TempDir dir("saved_profile");
    const fs::path copy = dir / "profile.sqlite";
    fs::copy_file(kSavedProfile, copy);
    fs::copy_file(kSavedProfile, dir / "untouched.sqlite");  // SQLite leaves files beside what it opens
    Runtime rt;
    ASSERT_EQ(PrefStore::Current()->Open(copy), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(PrefStore::Current()->Entries(), SavedEntries());
    EXPECT_TRUE(Log::Lines().empty());

    // A profile this build starts is laid out as the earlier one.
    PrefStore fresh;
    ASSERT_EQ(fresh.Open(dir / "fresh.sqlite"), PrefStore::OpenResult::Created);
    fresh.Close();
    ASSERT_FALSE(Schema(dir / "untouched.sqlite").empty());
    EXPECT_EQ(Schema(dir / "fresh.sqlite"), Schema(dir / "untouched.sqlite"));
}

TEST_F(ProfileSystemTest, TheGamePlaysOnFromASavedProfileAndKeepsItsKeys) {
    test::TempDir dir("saved_profile_run");
    fs::copy_file(kSavedProfile, dir / "game.sqlite");
    const auto r = test::RunScript(dir, "game", "0.5 set LaterKey 42\n1 dump " + (dir / "d.json") + "\n1.2 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The menu the game opened read the saved profile: every saved key, the progress as saved.
    const auto dump = test::ReadJson(dir / "d.json");
    ASSERT_TRUE(dump.is_object()) << "no dump";
    for (const auto& [key, value] : SavedEntries()) EXPECT_TRUE(dump["prefs"].contains(key)) << key;
    EXPECT_EQ(dump["prefs"]["UnlockedLevels"], 4);
    EXPECT_EQ(dump["prefs"]["CurrentLevel"], 3);

    PrefStore after;
    ASSERT_EQ(after.Open(dir / "game.sqlite"), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(after.Get("LaterKey", 0), 42);
    for (const auto& [key, value] : SavedEntries()) EXPECT_NE(after.Get(key, INT_MIN), INT_MIN) << key << " was lost";
}

}  // namespace
