// The settings screen's ghost switch, pressed in the real menu scene: it flips the setting,
// shows the other face and saves the settings file in the config folder (not the profile);
// the next menu shows what was saved.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "garage/MenuWorld.h"
#include "platform/prefs/PrefStore.h"
#include "shell/GameSettings.h"
#include "support/RunBinary.h"

namespace st {
namespace {

class GhostSwitchTest : public test::MenuWorld {
protected:
    test::TempDir dir{"settings"};
    void SetUp() override {
        MenuWorld::SetUp();
        GameSettings::Current().Load(dir / "stunttracks/settings.json");
    }
    void TearDown() override {
        GameSettings::Current().Load("");
        MenuWorld::TearDown();
    }
};

TEST_F(GhostSwitchTest, PressingItFlipsAndSavesTheGhostSetting) {
    Open();
    ASSERT_TRUE(Click("Canvas/MainPanel/SettingsButton"));
    EXPECT_TRUE(Active("Canvas/SettingsPanel/GhostOnSwitch"));
    EXPECT_FALSE(Active("Canvas/SettingsPanel/GhostOffSwitch"));
    const auto profileKeys = PrefStore::Current()->Entries();

    ASSERT_TRUE(Click("Canvas/SettingsPanel/GhostOnSwitch"));
    EXPECT_FALSE(GameSettings::Current().ghost);
    EXPECT_FALSE(Active("Canvas/SettingsPanel/GhostOnSwitch"));
    EXPECT_TRUE(Active("Canvas/SettingsPanel/GhostOffSwitch"));
    std::ifstream saved(dir / "stunttracks/settings.json");
    const nlohmann::json j = nlohmann::json::parse(saved, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "the settings file was written";
    EXPECT_EQ(j.value("ghost", true), false);
    EXPECT_EQ(PrefStore::Current()->Entries(), profileKeys) << "the profile holds no settings";

    // A later game reads it back.
    GameSettings::Current().Load(dir / "stunttracks/settings.json");
    Open();
    ASSERT_TRUE(Click("Canvas/MainPanel/SettingsButton"));
    EXPECT_TRUE(Active("Canvas/SettingsPanel/GhostOffSwitch"));
    ASSERT_TRUE(Click("Canvas/SettingsPanel/GhostOffSwitch"));
    EXPECT_TRUE(GameSettings::Current().ghost);
    EXPECT_TRUE(Active("Canvas/SettingsPanel/GhostOnSwitch"));
}

TEST_F(GhostSwitchTest, ABrokenSettingsFileIsReportedAndReadAsTheDefaults) {
    std::filesystem::create_directories(dir.path / "stunttracks");
    { std::ofstream(dir / "stunttracks/settings.json") << "{\"ghost\": \"maybe\"}"; }
    Log::ClearMemory();
    GameSettings::Current().Load(dir / "stunttracks/settings.json");
    EXPECT_TRUE(GameSettings::Current().ghost);
    EXPECT_EQ(Log::Count(dir / "stunttracks/settings.json: /ghost is not true or false"), 1u);
}

}  // namespace
}  // namespace st
