/*
 * Drives the garage screen of the real menu scene by clicking its buttons, then checks the result
 * in three places: which scene objects are active, what the texts say, and what the preference
 * store holds. A test writes its starting values to the store before the scene opens, since the
 * garage picks its first car from there. Two stored numbers are kept apart throughout:
 * CustomizationCurrentCar follows the car being browsed, while CurrentCar changes when a car is
 * selected.
 */
#include <gtest/gtest.h>

#include "garage/GarageManager.h"
#include "garage/MenuWorld.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {
namespace {

// Car numbers run from 1 to 10, so a lookup by index in kNames or CarPrices needs n - 1.
constexpr int kCars = 10;
// Ends without a slash because the car number is appended directly: car 3 gives ".../Cars/Car3".
// The models' path ends with one because a name follows it.
const std::string kPanels = "Canvas/GaragePanel/Cars/Car";
const std::string kModels = "Garage/Stage/Turntable/Cars/";
const char* const kNames[kCars] = {"Rookie", "Blaze", "Sunbeam", "Viper", "Frost",
                                   "Dune", "Phantom", "Coral", "Titan", "Comet"};

class Garage : public test::MenuWorld {
protected:
    // Each call loads the scene afresh, so use the manager it returns and not one from an earlier
    // call.
    GarageManager* OpenGarage() {
        Open();
        EXPECT_TRUE(Click("Canvas/MainPanel/GarageButton"));
        return GarageManager::instance.get();
    }
    // Exactly one model and one panel are shown, both of car n.
    void ExpectShown(int n) {
        // Walks through the whole range so that a second car left showing fails too. For n = 6 the
        // one active model must be kNames[5], "Dune", and the one active panel "Car6".
        for (int i = 1; i <= kCars; ++i) {
            EXPECT_EQ(Active(kModels + kNames[i - 1]), i == n) << "model of car " << i;
            EXPECT_EQ(Active(kPanels + std::to_string(i)), i == n) << "panel of car " << i;
        }
    }
    std::string Lock(int n) { return kPanels + std::to_string(n) + "/Lock"; }
    // Reads the live manager, so a scene must be open first. Price(3) is CarPrices[2].
    int Price(int n) { return GarageManager::instance->CarPrices[static_cast<size_t>(n - 1)]; }
};

TEST_F(Garage, AnEmptyStoreShowsCarOneFreeAndPaysTheFirstLoginReward) {
    // SetUp marks the reward as given; clearing the flag has to come before Open for the reward
    // panel to appear.
    DailyRewardManager::givenSessionReward = false;
    Open();
    // The login reward's panel comes first; claimed, it closes and the main panel is reachable.
    EXPECT_TRUE(Active("Canvas/DailyRewardPanel"));
    EXPECT_TRUE(Click("Canvas/DailyRewardPanel/ClaimButton"));
    rt->StepSeconds(1.0f);
    EXPECT_TRUE(Click("Canvas/MainPanel/GarageButton"));
    GarageManager* g = GarageManager::instance.get();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(Active("Garage/Stage"));
    EXPECT_FALSE(Active("Canvas/Background"));  // the stage shows through
    ExpectShown(1);
    EXPECT_EQ(g->carIndex, 1);
    // The fallback of -1 tells a missing key from a stored car: opening the garage has recorded
    // car 1 as browsed, but has written no selection.
    EXPECT_EQ(PrefStore::GetInt(keys::CustomizationCurrentCar, -1), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentCar, -1), -1);  // nothing selected yet
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 600);          // 100 to start with, 500 for the first login
    EXPECT_EQ(TextAt("Canvas/GaragePanel/CoinsText"), "600");
    EXPECT_FALSE(Active(Lock(1)));  // the free car has no lock
    for (int n = 2; n <= kCars; ++n) EXPECT_TRUE(Active(Lock(n))) << n;
    EXPECT_EQ(Price(1), 0);
}

TEST_F(Garage, TheArrowsWrapAtBothEnds) {
    const struct {
        int from;
        const char* arrow;
        int to;
    } cases[] = {{1, "PrevButton", 10}, {10, "NextButton", 1}, {3, "NextButton", 4}, {3, "PrevButton", 2}};
    for (const auto& c : cases) {
        // Cases share one test, so the store and the log are emptied each time; otherwise a car or
        // a message from the previous case could leak into this one.
        PrefStore::Current()->Reset();
        Log::ClearMemory();
        PrefStore::SetInt(keys::CurrentCar, c.from);
        GarageManager* g = OpenGarage();
        ExpectShown(c.from);
        // Counted after the garage is open, so that only the voice added by the arrow click makes
        // the difference.
        const int before = EffectVoices();
        EXPECT_TRUE(Click(std::string("Canvas/GaragePanel/") + c.arrow));
        EXPECT_EQ(g->carIndex, c.to) << c.from << " " << c.arrow;
        ExpectShown(c.to);
        EXPECT_EQ(PrefStore::GetInt(keys::CustomizationCurrentCar), c.to);
        EXPECT_TRUE(Log::Contains("car no" + std::to_string(c.to)));
        EXPECT_EQ(EffectVoices(), before + 1);  // the browse sound
    }
}

TEST_F(Garage, BrowsingWithoutSelectingKeepsTheCarInPlay) {
    PrefStore::SetInt(keys::CurrentCar, 2);
    // A stored lock of 0 means unlocked, the same value a purchase writes.
    PrefStore::SetInt(keys::CarLock(2), 0);
    PrefStore::SetInt(keys::CarLock(3), 0);
    OpenGarage();
    EXPECT_TRUE(Active(kPanels + "2/InUse"));
    // Two steps from car 2 reach car 4, which moves the browsed number and leaves the selected one
    // at 2.
    for (int i = 0; i < 2; ++i) Click("Canvas/GaragePanel/NextButton");
    EXPECT_EQ(PrefStore::GetInt(keys::CustomizationCurrentCar), 4);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentCar), 2);
    // Selecting is the player's own act, and its mark moves with it.
    Click("Canvas/GaragePanel/PrevButton");
    EXPECT_TRUE(Click(kPanels + "3/SelectButton"));
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentCar), 3);
    EXPECT_TRUE(Active(kPanels + "3/InUse"));
    EXPECT_FALSE(Active(kPanels + "2/InUse"));
    // Loading the scene again shows that the mark is rebuilt from the store and not just left over
    // from the click.
    OpenGarage();
    EXPECT_TRUE(Active(kPanels + "3/InUse"));
    EXPECT_FALSE(Active(kPanels + "2/InUse"));
}

TEST_F(Garage, BuyingWithExactlyThePriceAndOneCoinShort) {
    for (bool enough : {true, false}) {
        PrefStore::Current()->Reset();
        PrefStore::SetInt(keys::CurrentCar, 3);
        // The price comes from the manager, so the menu has to be open before the coins can be set
        // to match it. The garage is entered after that, with car 3 in view.
        Open();
        const int price = Price(3);
        ASSERT_GT(price, 0);
        PrefStore::SetInt(keys::Coins, enough ? price : price - 1);
        Click("Canvas/MainPanel/GarageButton");
        const int before = EffectVoices();
        EXPECT_TRUE(Click(Lock(3) + "/BuyButton"));
        if (enough) {
            EXPECT_EQ(PrefStore::GetInt(keys::CarLock(3), -1), 0);
            EXPECT_EQ(PrefStore::GetInt(keys::Coins), 0);
            EXPECT_FALSE(Active(Lock(3)));
            EXPECT_EQ(EffectVoices(), before + 1);  // the purchase sound
        } else {
            // A refused purchase must leave the lock key unwritten, which the -1 fallback reveals,
            // and must take no coins.
            EXPECT_EQ(PrefStore::GetInt(keys::CarLock(3), -1), -1);
            EXPECT_EQ(PrefStore::GetInt(keys::Coins), price - 1);
            EXPECT_TRUE(Active(Lock(3)));
            EXPECT_EQ(EffectVoices(), before);
        }
        // Refreshed after every attempt, bought or not.
        EXPECT_EQ(TextAt("Canvas/GaragePanel/CoinsText"), std::to_string(enough ? 0 : price - 1));
        EXPECT_EQ(TextAt("Canvas/MainPanel/CoinBox/CoinsText"), std::to_string(enough ? 0 : price - 1));
    }
}

TEST_F(Garage, ABoughtCarStaysUnlockedAfterTheMenuReloads) {
    PrefStore::SetInt(keys::Coins, 100000);
    OpenGarage();
    Click("Canvas/GaragePanel/NextButton");
    Click(Lock(2) + "/BuyButton");
    EXPECT_FALSE(Active(Lock(2)));
    Open();
    // Active looks at the object's own flag and not its parents', so the locks can be read without
    // entering the garage again.
    EXPECT_FALSE(Active(Lock(2)));
    EXPECT_TRUE(Active(Lock(3)));
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 100000 - Price(2));
}

TEST_F(Garage, NumbersThatNameNoCarChangeNothing) {
    PrefStore::SetInt(keys::Coins, 100000);
    GarageManager* g = OpenGarage();
    const auto before = PrefStore::Current()->Entries();
    // Called directly, with 0 and 11 lying just outside the valid 1 to 10. Comparing all entries
    // catches a stray lock key as well as a change in coins.
    for (int n : {0, -1, 11, 1000}) g->BuyCar(n);
    EXPECT_EQ(PrefStore::Current()->Entries(), before);

    for (int stored : {11, -1, 99}) {
        PrefStore::Current()->Reset();
        PrefStore::SetInt(keys::CurrentCar, stored);
        // An out-of-range selection falls back to showing car 1, and only the browsed number is
        // written.
        g = OpenGarage();
        EXPECT_EQ(PrefStore::GetInt(keys::CurrentCar), stored);  // left as it was
        EXPECT_EQ(g->carIndex, 1);
        ExpectShown(1);
        EXPECT_EQ(PrefStore::GetInt(keys::CustomizationCurrentCar), 1);
    }
}

TEST_F(Garage, TheShownCarsPanelComesWithItsModel) {
    // The lock and buy control shown must be the shown car's, not the scene's first.
    PrefStore::SetInt(keys::CurrentCar, 6);
    OpenGarage();
    ExpectShown(6);
    EXPECT_EQ(PrefStore::GetInt(keys::CustomizationCurrentCar), 6);
}

// Entering the garage hides the main panel and the background and shows the stage; going back has
// to reverse each of these.
TEST_F(Garage, BackReturnsToTheMainPanel) {
    OpenGarage();
    EXPECT_FALSE(Active("Canvas/MainPanel"));
    EXPECT_TRUE(Click("Canvas/GaragePanel/BackButton"));
    EXPECT_TRUE(Active("Canvas/MainPanel"));
    EXPECT_TRUE(Active("Canvas/Background"));
    EXPECT_FALSE(Active("Garage/Stage"));
    EXPECT_FALSE(Active("Canvas/GaragePanel"));
}

}  // namespace
}  // namespace st
