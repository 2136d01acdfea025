/*
 * Installs the build into a temporary prefix and checks the result as a packager or a desktop
 * would see it: the binary runs from an unrelated folder, the desktop and AppStream files
 * validate, and their names and version agree with the binary. Work goes through a shell helper
 * that sends output to a file and returns the exit code, and a reader that brings that file back
 * for checks and failure messages. The install happens once and is shared by the fixture's tests,
 * which add their own files beside it. The command line test at the end needs no install and runs
 * the built binary directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunBinary.h"

namespace st {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

// A file that cannot be opened gives an empty string, not an error, so callers check exit codes or
// the text itself.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a shell command line, its output into `out`; returns its exit code.
int sh(const std::string& command, const fs::path& out) {
    // In a command such as "cd x && prog" the redirection belongs to the last part only, so `out`
    // holds what prog printed.
    const int status = std::system((command + " >" + out.string() + " 2>&1").c_str());
    // A shell ended by a signal has no exit status; 128 stands in, so the caller still sees a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// The shell's own lookup answers: `command -v` returns 0 only when it finds the name.
bool have(const char* tool) { return sh(std::string("command -v ") + tool, "/dev/null") == 0; }

// One install for every test here: copying the content is the slow part.
class Installed : public ::testing::Test {
protected:
    // Only records the exit code; SetUp does the judging, so a failed install fails each test with
    // the install log.
    static void SetUpTestSuite() {
        dir_ = new TempDir("install");
        prefix_ = dir_->path / "prefix";
        installLog_ = dir_->path / "install.txt";
        installCode_ = sh(std::string("'") + STUNT_CMAKE + "' --install '" + STUNT_HELPER_DIR + "' --prefix '" +
                              prefix_.string() + "'",
                          installLog_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A fatal failure here keeps the test body from running against a missing or partial prefix.
    void SetUp() override { ASSERT_EQ(installCode_, 0) << readAll(installLog_); }

    // Static because gtest makes a new fixture object for each test. The folder is held by pointer
    // so that it is made when the suite starts, not at program load.
    static TempDir* dir_;
    static fs::path prefix_, installLog_;
    static int installCode_;
};
TempDir* Installed::dir_ = nullptr;
fs::path Installed::prefix_, Installed::installLog_;
// Counts as a failure until the install has run.
int Installed::installCode_ = -1;

TEST_F(Installed, TheBinaryStartedElsewhereFindsItsOwnContentAndReachesTheMenu) {
    const fs::path elsewhere = dir_->path / "elsewhere";
    // Has to exist before the command runs: it starts with a cd into this folder, and its output
    // file goes there too.
    fs::create_directories(elsewhere);
    for (const char* f : {"bin/stunttracks", "share/stunttracks/scenes/build.json", "share/applications/org.stunttracks.StuntTracks.desktop",
                          "share/metainfo/org.stunttracks.StuntTracks.metainfo.xml",
                          "share/icons/hicolor/scalable/apps/stunttracks.svg"})
        EXPECT_TRUE(fs::exists(prefix_ / f)) << f;
    // No STUNT_ASSETS, its own user folders, started from a folder with no content around it.
    const std::string run = "cd '" + elsewhere.string() + "' && env -u STUNT_ASSETS HOME='" + elsewhere.string() +
                            "' XDG_DATA_HOME='" + (elsewhere / "data").string() + "' XDG_STATE_HOME='" +
                            (elsewhere / "state").string() + "' '" + (prefix_ / "bin/stunttracks").string() +
                            "' --headless --offline --seconds 2 --dump out.json --log log.txt";
    ASSERT_EQ(sh(run, elsewhere / "err.txt"), 0) << readAll(elsewhere / "err.txt");
    // The run was given bare file names, so the dump and the log land in the folder it was started
    // from.
    const auto dump = test::ReadJson((elsewhere / "out.json").string());
    EXPECT_EQ(dump["scene"], 1);
    EXPECT_TRUE(dump["objects"].contains("Canvas/LevelsPanel/NormalLevels"));
    const std::string log = readAll(elsewhere / "log.txt");
    EXPECT_NE(log.find("Assets: " + (prefix_ / "share/stunttracks").string()), std::string::npos) << log;
    // No --profile was passed, so this path comes from XDG_DATA_HOME.
    EXPECT_TRUE(fs::exists(elsewhere / "data/stunttracks/profile.sqlite"));

    // STUNT_ASSETS still wins over the installed content.
    const std::string overridden = "cd '" + elsewhere.string() + "' && STUNT_ASSETS='" + (elsewhere / "none").string() +
                                   "' XDG_DATA_HOME='" + (elsewhere / "data").string() + "' '" +
                                   (prefix_ / "bin/stunttracks").string() + "' --headless --offline --frames 1";
    // The folder "none" is not created here, so a run that quietly fell back to the installed
    // content would exit with 0 and fail this check.
    EXPECT_NE(sh(overridden, elsewhere / "err2.txt"), 0);
    EXPECT_NE(readAll(elsewhere / "err2.txt").find((elsewhere / "none").string()), std::string::npos)
        << readAll(elsewhere / "err2.txt");
}

TEST_F(Installed, DesktopEntryAndAppStreamDataValidate) {
    if (!have("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    }
    const fs::path out = dir_->path / "validate.txt";
    EXPECT_EQ(sh("desktop-file-validate '" + (prefix_ / "share/applications/org.stunttracks.StuntTracks.desktop").string() + "'", out), 0)
        << readAll(out);
    // Both output streams are in the file, so a warning that leaves the exit code at 0 still fails
    // the test.
    EXPECT_EQ(readAll(out), "");
    // The desktop entry has been checked by now; a failure above still counts, even if the test
    // skips here.
    if (!have("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream)";
    // --no-net keeps the result from depending on a network connection.
    EXPECT_EQ(sh("appstreamcli validate --no-net '" +
                     (prefix_ / "share/metainfo/org.stunttracks.StuntTracks.metainfo.xml").string() + "'",
                 out),
              0)
        << readAll(out);
}

// The desktop entry, the AppStream data, the icon and the binary name one another, and the
// AppStream release is this build's version.
TEST_F(Installed, DesktopEntryAppStreamIconAndBinaryAgree) {
    const std::string metainfo = readAll(prefix_ / "share/metainfo/org.stunttracks.StuntTracks.metainfo.xml");
    const std::string desktop = readAll(prefix_ / "share/applications/org.stunttracks.StuntTracks.desktop");
    // Returns the text between the first `open` and the next `close`: "<id>a</id>" gives a = 0, b
    // = 5 and so "a". A missing `open` gives a marker text that shows up in the failed comparison;
    // a missing `close` gives the rest of the text.
    auto between = [](const std::string& text, const std::string& open, const std::string& close) {
        const size_t a = text.find(open);
        if (a == std::string::npos) return std::string("(no " + open + ")");
        const size_t b = text.find(close, a + open.size());
        return text.substr(a + open.size(), b - a - open.size());
    };
    EXPECT_EQ(between(metainfo, "<id>", "</id>") + ".desktop", "org.stunttracks.StuntTracks.desktop");
    EXPECT_EQ(between(metainfo, "<launchable type=\"desktop-id\">", "</launchable>"), "org.stunttracks.StuntTracks.desktop");
    EXPECT_EQ(between(metainfo, "<binary>", "</binary>"), "stunttracks");
    // The leading newline ties the key to the start of a line, so a key that merely ends in
    // "Exec=", such as TryExec, does not match.
    EXPECT_EQ(between(desktop, "\nExec=", "\n"), "stunttracks");
    EXPECT_TRUE(fs::exists(prefix_ / "bin" / between(desktop, "\nExec=", "\n")));
    EXPECT_TRUE(fs::exists(prefix_ / "share/icons/hicolor/scalable/apps" / (between(desktop, "\nIcon=", "\n") + ".svg")));
    EXPECT_EQ(between(metainfo, "<name>", "</name>"), between(desktop, "\nName=", "\n"));
    const fs::path out = dir_->path / "version.txt";
    ASSERT_EQ(sh("'" + (prefix_ / "bin/stunttracks").string() + "' --version", out), 0);
    const std::string version = readAll(out);  // "stunttracks 0.9.0 (commit ...)"
    // Cutting at the bracket leaves "stunttracks 0.9.0 " with its trailing space, which is why a
    // space is added on the left.
    EXPECT_EQ("stunttracks " + between(metainfo, "<release version=\"", "\"") + " ", version.substr(0, version.find('(')))
        << version;
}

TEST(CommandLine, VersionAndHelpNameTheBuildAndEveryFile) {
    test::TempDir dir("help");
    auto run = [&](const std::string& arg) {
        const fs::path out = dir.path / "out.txt";
        // A separate statement, because the order in which make_pair's arguments are evaluated is
        // not fixed and the file must be read after the run. Both runs reuse the file, so its text
        // is copied out each time.
        const int code = sh(std::string("'") + STUNT_BINARY + "' " + arg, out);
        return std::make_pair(code, readAll(out));
    };
    const auto [vcode, version] = run("--version");
    EXPECT_EQ(vcode, 0);
    // rfind from position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(version.rfind("stunttracks ", 0), 0u) << version;
    EXPECT_NE(version.find("commit"), std::string::npos) << version;
    const auto [hcode, help] = run("--help");
    EXPECT_EQ(hcode, 0);
    for (const char* needle : {"--version", "--profile", "--analytics", "--log", "--dump", "--screenshot", "--audio-out",
                               "profile.sqlite", "analytics.jsonl", "STUNT_ASSETS", "XDG_DATA_HOME", "XDG_STATE_HOME",
                               "Pictures", "bindings.json", "share/stunttracks"})
        EXPECT_NE(help.find(needle), std::string::npos) << needle << " missing from --help:\n" << help;
}

}  // namespace
}  // namespace st
