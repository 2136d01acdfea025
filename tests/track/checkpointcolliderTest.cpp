/*
 * Drives a car out of a trigger volume centred at z = 15 and checks the tutorial this brings up.
 * Lay builds the scene, then each test drives and reads the outcome from the two UI objects, the
 * time scale and the stored Check flag. While that flag is 1, no panel opens.
 */
#include "track/checkpointcollider.h"

#include "TrackWorld.h"

namespace st {
namespace {

class CheckpointTutorial : public test::TrackWorld {
protected:
    checkpointcollider* tutorial = nullptr;
    GameObject *panel = nullptr, *driving = nullptr;

    // Without withPanel the panel object still exists but is not wired up, so a test can check
    // that it stays hidden.
    void Lay(bool withPanel = true) {
        Build();
        panel = Make("CheckpointPanel");
        panel->SetActive(false);
        driving = Make("DrivingControls");
        tutorial = Volume("Tutorial", Vec3(0, 2, 15))->AddComponent<checkpointcollider>();
        if (withPanel) tutorial->checkpointui = panel;
        tutorial->drivingui = driving;
        rt->Step();
    }
};

TEST_F(CheckpointTutorial, LeavingTheVolumeFreezesTheGameUntilThePanelIsClosed) {
    Lay();
    ASSERT_TRUE(DriveUntil(12, [&] { return panel->activeSelf(); }));
    EXPECT_GT(CarZ(), 15);  // shown on the way out, not on the way in
    EXPECT_FALSE(driving->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(PrefStore::GetInt(keys::Check), 1);

    const Vec3 frozenAt = car->transform().position();
    rt->StepSeconds(3);
    EXPECT_EQ(car->transform().position(), frozenAt);
    EXPECT_TRUE(panel->activeSelf());

    // The close button.
    tutorial->timescaleoff();
    tutorial->disablecolider();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    // The flag clears between 4.9 and 5.1 seconds after the close, even though the volume's object
    // is already inactive.
    rt->StepSeconds(4.9f);
    EXPECT_EQ(PrefStore::GetInt(keys::Check), 1);
    rt->StepSeconds(0.2f);
    EXPECT_EQ(PrefStore::GetInt(keys::Check), 0);
}

TEST_F(CheckpointTutorial, NoPanelShowsWhenItIsAlreadyUpOrMissing) {
    const struct {
        const char* name;
        bool alreadyShowing, withPanel, logged;
    } cases[] = {{"already showing", true, true, false}, {"no panel in the scene", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->NewScene("tutorial");
        Log::ClearMemory();
        PrefStore::Current()->Reset();
        Lay(c.withPanel);
        // "Already showing" is simulated by the stored flag alone; the panel object itself stays
        // inactive.
        if (c.alreadyShowing) PrefStore::SetInt(keys::Check, 1);
        ASSERT_TRUE(DriveToZ(25));
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(driving->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);  // a freeze with no panel to close would never end
        int lines = 0;
        // The car has several colliders, so counting lines catches a message repeated for each
        // one.
        for (const auto& l : Log::Lines()) lines += l.find("checkpointcollider on \"Tutorial\": no checkpointui panel") != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0);
    }
}

}  // namespace
}  // namespace st
