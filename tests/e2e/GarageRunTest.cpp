/*
 * Plays one scripted session of the game binary, from the menu through the garage into a level,
 * and judges it by the files it leaves behind. The script is written first, the binary then runs
 * until its quit line, and only afterwards are the two state dumps and the log read. The dump
 * taken right after the purchase shows what was paid, the one named on the command line shows the
 * level that was loaded. The clicks build on one another, so their order and the gaps between
 * their times matter.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunBinary.h"

namespace st {
namespace {
using test::RunGame;
using test::TempDir;

// As a player: claim the login reward, buy car 3 in the garage, select it, put flags on two of
// its corners, and drive level 1 in it.
TEST(GarageRun, BuyCarThreeDressItAndDriveLevelOneInIt) {
    TempDir dir("garagerun");
    const std::string G = "Canvas/GaragePanel", C = "Canvas/CustomizationPanel/Box";
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the game opens the script.
    std::ofstream(dir / "s.script") << "0 set Coins 2000\n"
                                       "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"
                                       "1.5 click Canvas/MainPanel/GarageButton\n"
                                       "2.0 click " << G << "/NextButton\n"
                                       "2.2 click " << G << "/NextButton\n"
                                       "2.5 click " << G << "/Cars/Car3/Lock/BuyButton\n"
                                       "2.8 dump " << (dir / "bought.json") << "\n"
                                       "3.0 click " << G << "/Cars/Car3/SelectButton\n"
                                       // the selection's loading cover lasts 3 s
                                       "6.5 click " << G << "/Cars/Car3/CustomizeButton\n"
                                       "7.0 click " << C << "/Corners/FrontLeft\n"
                                       "7.2 click " << C << "/Designs/Design5\n"
                                       "7.4 click " << C << "/Corners/BackRight\n"
                                       "7.6 click " << C << "/Designs/Design9\n"
                                       "8.0 click Canvas/CustomizationPanel/DoneButton\n"
                                       "8.3 click " << G << "/BackButton\n"
                                       "8.8 click Canvas/MainPanel/PlayButton\n"
                                       "9.5 click Canvas/LevelsPanel/NormalLevels/Level1\n"
                                       "10 click Canvas/LevelsPanel/LoadButton\n"
                                       "14 quit\n";
    auto r = RunGame({"--headless", "--offline", "--script", dir / "s.script", "--profile", dir / "p.sqlite", "--dump",
                      dir / "end.json", "--log", dir / "log.txt"});
    // The asserts stop the test here, as the files read below mean nothing after a failed run.
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto bought = test::ReadJson(dir / "bought.json");
    ASSERT_TRUE(bought.is_object());
    EXPECT_EQ(bought["prefs"]["CarLock3"], 0);
    // With 500 left the price comes to 2000: 2000 + 500 - 2000.
    EXPECT_EQ(bought["prefs"]["Coins"], 500);  // 2000 + the login reward's 500 - the price
    // The label is compared as text, so both the stored balance and the one on screen have to be
    // right.
    EXPECT_EQ(bought["objects"][G + "/CoinsText"]["components"]["Text"]["text"], "500");
    EXPECT_FALSE(bought["objects"][G + "/Cars/Car3/Lock"]["active"]);

    auto end = test::ReadJson(dir / "end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["scene"], 2);
    EXPECT_EQ(end["prefs"]["CurrentCar"], 3);
    EXPECT_EQ(end["prefs"]["frontleftflag"], 1);
    EXPECT_EQ(end["prefs"]["backrightflag"], 1);
    // A const lookup does not add a missing key, so each path used below has to be in the dump.
    const auto& objs = end["objects"];
    EXPECT_TRUE(objs["Cars/Sunbeam"]["active"]);
    EXPECT_FALSE(objs["Cars/Rookie"]["active"]);
    EXPECT_TRUE(objs["Cars/Sunbeam/Flags/FrontLeft"]["active"]);
    EXPECT_TRUE(objs["Cars/Sunbeam/Flags/BackRight"]["active"]);
    EXPECT_FALSE(objs["Cars/Sunbeam/Flags/FrontRight"]["active"]);
    EXPECT_FALSE(objs["Cars/Sunbeam/Flags/BackLeft"]["active"]);
    // The flags belong to the chosen car: the same two corners must stay bare on these four
    // others.
    for (const char* car : {"Rookie", "Blaze", "Viper", "Comet"})
        for (const char* corner : {"FrontLeft", "BackRight"})
            EXPECT_FALSE(objs[std::string("Cars/") + car + "/Flags/" + corner]["active"]) << car << corner;
    std::ifstream log(dir / "log.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // A click that finds no control leaves a log line with the script's name in it, so its absence
    // shows that the steps above took effect.
    EXPECT_EQ(text.find("s.script:"), std::string::npos) << "a script line missed its control:\n" << text;
    EXPECT_NE(text.find("car no3"), std::string::npos);
    EXPECT_NE(text.find("Give Reward Called Reward index: 1"), std::string::npos);
}

}  // namespace
}  // namespace st
