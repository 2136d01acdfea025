#include <gtest/gtest.h>

#include <string>

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"
#include "vehicle/coinsanimation.h"

namespace st {
namespace {

// The game's own scene files: the pickups as placed and wired there.
class PickupScenes : public test::TestWorld {
protected:
    void Load(const char* file, int buildIndex) {
        PrefStore::SetInt("Check", 1);  // the checkpoint tutorial would stop the clock
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + file, buildIndex));
        rt->StepFrames(2);
        lm = LevelManager::instance.get();
        cm = CarManager::instance.get();
        ASSERT_TRUE(lm && cm && cm->activePlayerVehicle);
        car = cm->activePlayerVehicle.get();
        reactions = car->gameObject().GetComponent<coinsanimation>();
        ASSERT_TRUE(reactions);
    }
    int LiveUnder(const std::string& root, const std::string& prefix) {
        int n = 0;
        if (GameObject* r = rt->Find(root))
            for (Transform* t : r->transform().children())
                n += t->gameObject().name.rfind(prefix, 0) == 0 && !t->gameObject().destroyed();
        return n;
    }
    LevelManager* lm = nullptr;
    CarManager* cm = nullptr;
    VehicleController* car = nullptr;
    coinsanimation* reactions = nullptr;
};

// Level 1 on the gas alone: the car takes coins on its line, the bundle pays ten once, the
// refill is taken and the speed camera flashes.
TEST_F(PickupScenes, LevelOneOnTheGasCollectsCoinsTheBundleARefillAndFlashesTheCamera) {
    PrefStore::SetInt("Mode", 1);
    PrefStore::SetInt("CurrentLevel", 1);
    Load("levels.json", 2);
    const std::string root = "Level/LevelRoots/Level1/Track/Items";
    const int coinsAtStart = LiveUnder(root, "Coin") - 1;  // less the bundle
    ASSERT_GT(coinsAtStart, 3);
    GameObject* flash = rt->Find(root + "/SpeedCamera/Flash");
    ASSERT_TRUE(flash);
    EXPECT_FALSE(flash->activeSelf());
    car->nitro = 0;
    DrivingButtons::instance()->SetGas(true);
    for (int i = 0; i < 60 * 60 && !lm->levelCleared; ++i) rt->StepFrames(1);
    ASSERT_TRUE(lm->levelCleared);
    const int taken = coinsAtStart - (LiveUnder(root, "Coin") - 1);
    EXPECT_GT(taken, 3);
    EXPECT_EQ(lm->coinsCollected, taken + 10);
    EXPECT_FALSE(rt->Find(root + "/CoinBundle/Volume")->activeSelf());
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(car->nitro, 100);
    EXPECT_EQ(lm->coinsCollectedText->text, std::to_string(lm->coinsCollected));
}

// The free ride's lake: a car dropped into it is righted twice and fails on the third dip, in
// the free mode only.
TEST_F(PickupScenes, TheFreeRideLakeFailsTheThirdDipInTheFreeModeOnly) {
    for (int freeMode : {0, 1}) {
        SCOPED_TRACE(freeMode);
        TearDown();
        SetUp();
        PrefStore::SetInt("Mode", 4);
        PrefStore::SetInt("levelsmode", 2);
        PrefStore::SetInt("FreeMode", freeMode);
        Load("freestunt.json", 3);
        GameObject* lake = rt->Find("Level/LevelRoots/FreeStunt1/Track/Items/Lake");
        ASSERT_TRUE(lake);
        rt->StepFrames(200);
        car->transform().SetPosition(lake->transform().position() + Vec3(-10, 3, -10));
        for (int i = 0; i < 20 * 60 && lm->failedCount == 0; ++i) rt->StepFrames(1);
        if (freeMode == 0) {
            EXPECT_EQ(reactions->a, 0);
            EXPECT_EQ(lm->failedCount, 0);
            continue;
        }
        EXPECT_EQ(reactions->a, 2);
        EXPECT_EQ(lm->failedCount, 1);
        EXPECT_FALSE(rt->Find("Canvas/GamePlayPanel")->activeSelf());
    }
}

}  // namespace
}  // namespace st
