// The game run as a player or a script would run it, given input that is out of its range or not
// what it claims to be: one clear message, nothing saved lost, never a crash.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/prefs/PrefStore.h"
#include "support/RunBinary.h"

namespace st {
namespace {
using test::RunGame;
using test::TempDir;

// Runs SQL straight on the database file, past PrefStore. A failed open ends only this helper,
// because ASSERT returns from the function it stands in; the calling test carries on and fails at
// its own checks.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message itself, so it goes back through sqlite3_free, which accepts the
    // null left by a successful call.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(BadInputRun, AProfileKeyThatIsNotTextIsDumpedEscapedAndKept) {
    TempDir dir("utf8");
    const std::string profile = dir / "p.sqlite";
    {
        // PrefStore makes the file and its prefs table, which the INSERT needs, and is closed
        // before a second connection and then the game open the same file.
        PrefStore store;
        ASSERT_EQ(store.Open(profile), PrefStore::OpenResult::Created);
        store.Set("Saved", 42);
        store.Close();
    }
    // A hand edit with the sqlite3 shell: bytes that are no UTF-8 text under a key.
    Exec(profile, "INSERT INTO prefs VALUES(CAST(X'436FFF696E73' AS TEXT), 7)");
    const auto r = RunGame({"--headless", "--offline", "--frames", "3", "--profile", profile, "--dump", dir / "d.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dump = test::ReadJson(dir / "d.json");
    ASSERT_TRUE(dump.is_object()) << r.err;
    // JSON text has to be UTF-8, so the dump spells the byte FF as the four characters \xFF. The
    // store, asked further down, still has the raw byte in its key.
    EXPECT_EQ(dump["prefs"]["Co\\xFFins"], 7);
    EXPECT_EQ(dump["prefs"]["Saved"], 42);
    PrefStore store;
    // Loaded, not Created: the run kept the file it was given and did not start a new one.
    ASSERT_EQ(store.Open(profile), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(store.Get("Co\xffins", 0), 7);  // still there, untouched
}

TEST(BadInputRun, OutOfRangeValuesAreRefusedBeforeAnythingRuns) {
    TempDir dir("ranges");
    // The hex escape ends at the i, which is no hex digit, so the literal holds the single byte
    // FF. A following letter from a to f would be swallowed into the escape.
    std::ofstream(dir / "key.script") << "0.1 set \"Co\xffins\" 5\n";
    // The first line is valid, so the 2 in the expected message shows that the faulty line is
    // counted, not just the file named.
    std::ofstream(dir / "time.script") << "0.1 set Coins 5\n1e13 quit\n";
    std::ofstream(dir / "scale.script") << "0.5 timescale 1e30\n";
    // 1e400 is beyond the largest double, about 1.8e308, so the JSON parser itself reports the
    // overflow.
    std::ofstream(dir / "ads.json") << R"({"applicationId": "a", "fillRate": 1e400})";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--script", dir / "key.script"}, "key.script:1: the key \"Co\\xFFins\" is not valid UTF-8 text"},
        {{"--script", dir / "time.script"}, "time.script:2: time 1e13 is beyond the longest run"},
        {{"--script", dir / "scale.script"}, "scale.script:1: timescale takes a number from 0 to 100"},
        {{"--seconds", "nan"}, "--seconds: expected a finite number of seconds above 0, got nan"},
        {{"--seconds", "inf"}, "--seconds: expected a finite number of seconds above 0, got inf"},
        {{"--ads", dir / "ads.json"}, "ads.json: malformed JSON: [json.exception.out_of_range.406] number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The cases share one profile path, so the check that no profile exists would also fail
        // for every later case once one run had made it.
        std::vector<std::string> args{"--headless", "--offline", "--frames", "5", "--profile", dir / "p.sqlite"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunGame(args);
        // By shell convention a death by signal n reads as 128 + n, for example 139 for a
        // segmentation fault, so a refusal has to lie from 1 to 127.
        EXPECT_TRUE(r.exitCode > 0 && r.exitCode < 128) << r.exitCode << " " << r.err;  // refused, not crashed
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "p.sqlite"));  // refused before the profile is opened
    }
}

TEST(BadInputRun, ProfileAndAnalyticsTroublesArePrintedOnStderrToo) {
    TempDir dir("stderr");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game opens it.
    std::ofstream(dir / "p.sqlite") << "this is not a database, it is a note to myself";
    const auto r = RunGame({"--headless", "--online", "--seconds", "3", "--profile", dir / "p.sqlite", "--analytics",
                            "/proc/stunttracks-test/events.jsonl", "--log", dir / "log.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.err);
    // Counting the lines, not just searching for them, also catches a trouble reported twice.
    // rfind with position 0 matches only at the start of the line.
    size_t profile = 0, analytics = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("stunttracks: Profile " + (dir / "p.sqlite") + " is not a readable profile", 0) == 0) ++profile;
        if (line.rfind("stunttracks: analytics: cannot write \"/proc/stunttracks-test/events.jsonl\"", 0) == 0)
            ++analytics;
    }
    EXPECT_EQ(profile, 1u) << r.err;
    EXPECT_EQ(analytics, 1u) << r.err;
}

}  // namespace
}  // namespace st
