// SDL's controller mapping files: the system's (or the one SDL_GAMECONTROLLERCONFIG_FILE
// names) and then the player's own in the config folder, each handed to SDL and logged.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/window/ControllerMappings.h"
#include "support/RunBinary.h"

namespace st {
namespace {

// A made-up pad: GUID, name, then which raw button is which.
constexpr const char* kGuid = "03000000de7a00000000000000000000";
// The text starts with the same GUID as kGuid, which is the key the test later looks the pad up
// by. SDL takes a line from a mapping file when its platform field matches the running system, so
// this one counts as new on Linux.
constexpr const char* kMapping = "03000000de7a00000000000000000000,Stunt Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,platform:Linux,";

// The environment belongs to the whole process, so both variables are put back after each test.
// Pointing XDG_CONFIG_HOME at a fresh folder keeps a real player's mapping file out of the
// results.
class ControllerMappingsTest : public ::testing::Test {
protected:
    test::TempDir dir{"padmap"};
    std::string oldConfig, oldFile;
    // These tell a variable that was unset from one set to an empty text: the first is unset
    // again, the second set back to empty.
    bool hadConfig = false, hadFile = false;
    void SetUp() override {
        Log::ClearMemory();
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) hadConfig = true, oldConfig = c;
        if (const char* f = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE")) hadFile = true, oldFile = f;
        setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (hadFile) setenv("SDL_GAMECONTROLLERCONFIG_FILE", oldFile.c_str(), 1);
        else unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    }
    // Makes the parent folder, which an ofstream would not do, but not the file itself. A test
    // that doesn't call it has no player's file.
    std::string Own() {
        std::filesystem::create_directories(dir.path / "stunttracks");
        return dir / "stunttracks/gamecontrollerdb.txt";
    }
};

TEST_F(ControllerMappingsTest, TheNamedSystemFileAndThePlayersOwnAreReadInThatOrder) {
    const std::string system = dir / "system.txt";
    { std::ofstream(system) << "# none of ours\n"; }
    { std::ofstream(Own()) << "# my pad\n" << kMapping << "\n"; }
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", system.c_str(), 1);
    const auto files = ControllerMappings::Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].string(), system);
    EXPECT_EQ(files[1].string(), Own());

    // The result is the sum over both files: 0 from the system file, which holds just a comment,
    // plus 1 from the player's.
    EXPECT_EQ(ControllerMappings::Load(files), 1);
    EXPECT_TRUE(Log::Contains("controller mappings: " + Own() + ": 1 new"));
    EXPECT_TRUE(Log::Contains("controller mappings: " + system + ": 0 new"));
    char* known = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
    ASSERT_NE(known, nullptr) << "SDL knows the pad now";
    EXPECT_NE(std::string(known).find("Stunt Test Pad"), std::string::npos);
    // SDL allocates the returned text and the caller must free it with SDL_free.
    SDL_free(known);
}

TEST_F(ControllerMappingsTest, AMissingNamedFileIsReportedAndAnUnreadableOneSkipped) {
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", (dir / "gone.txt").c_str(), 1);
    EXPECT_TRUE(ControllerMappings::Files().empty());
    EXPECT_EQ(Log::Count("SDL_GAMECONTROLLERCONFIG_FILE names " + (dir / "gone.txt") + ", which is not a file"), 1u);

    // Handing the path straight to Load goes round the check in Files, so Load itself meets a file
    // it can't open: it adds 0 and logs one line.
    EXPECT_EQ(ControllerMappings::Load({dir.path / "vanished.txt"}), 0);
    EXPECT_EQ(Log::Count("controller mappings: " + (dir / "vanished.txt") + ": not read"), 1u);
}

}  // namespace
}  // namespace st
