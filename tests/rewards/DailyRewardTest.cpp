/*
 * Runs the main menu with a daily reward ladder of five steps and checks the coins paid, the
 * stored index, the highlighted step and the panel. The state lives in two places: the preference
 * store, which carries over from run to run, and a static flag that marks the current run as
 * already paid. NewRun clears the flag before it opens the menu; opening the menu directly stands
 * for coming back within the same run.
 */
#include <gtest/gtest.h>

#include "garage/MenuWorld.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "rewards/ClaimSessionReward.h"
#include "rewards/DailyRewardManager.h"
#include "shell/PrefKeys.h"

namespace st {
namespace {

const std::string kPanel = "Canvas/DailyRewardPanel";

class DailyReward : public test::MenuWorld {
protected:
    // A new run of the game reaching the menu.
    void NewRun() {
        // The flag is static and outlives the scenes, so it has to be cleared by hand to act like
        // a restarted program.
        DailyRewardManager::givenSessionReward = false;
        Open();
    }
    std::string Highlight(int step) { return kPanel + "/Steps/Step" + std::to_string(step) + "/Highlight"; }
    // Returns 0 when no step is lit, the step number when exactly one is, and -1 for more than
    // one.
    int Lit() {
        int lit = 0;
        for (int s = 1; s <= 5; ++s)
            if (Active(Highlight(s))) lit = lit ? -1 : s;  // -1: more than one
        return lit;
    }
};

TEST_F(DailyReward, TheLadderOverSixRuns) {
    const struct {
        // `stored` is the index left for the next run. After the fifth step it is 6, which the
        // sixth run treats as the first step again.
        int paid, stored;
    } runs[] = {{500, 2}, {1000, 3}, {1500, 4}, {2000, 5}, {2500, 6}, {500, 2}};
    int balance = 100;
    for (int run = 0; run < 6; ++run) {
        Log::ClearMemory();
        NewRun();
        balance += runs[run].paid;
        // Run 0 gives step 1, run 4 gives step 5 and run 5 wraps to step 1.
        const int step = run % 5 + 1;
        EXPECT_EQ(PrefStore::GetInt(keys::Coins), balance) << "run " << run + 1;
        EXPECT_EQ(PrefStore::GetInt(keys::CurrentRewardIndex), runs[run].stored);
        EXPECT_EQ(Lit(), step);
        EXPECT_TRUE(Active(kPanel));
        EXPECT_EQ(TextAt("Canvas/MainPanel/CoinBox/CoinsText"), std::to_string(balance));
        EXPECT_TRUE(Log::Contains("Give Reward Called Reward index: " + std::to_string(step)));
    }
}

TEST_F(DailyReward, AStoredNinePaysTheFirstStep) {
    PrefStore::SetInt(keys::CurrentRewardIndex, 9);
    NewRun();
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 600);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentRewardIndex), 2);
    EXPECT_EQ(Lit(), 1);
}

TEST_F(DailyReward, ReturningToTheMenuInTheSameRunPaysNothing) {
    NewRun();
    Open(2);  // a level
    Open();   // and back
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 600);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentRewardIndex), 2);
    EXPECT_FALSE(Active(kPanel));
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(Log::Count("Give Reward Called"), 1u);
}

TEST_F(DailyReward, AStoredIndexBelowOnePaysAndLightsNothing) {
    for (int stored : {0, -4}) {
        // The store is emptied between cases, because the first case ends with a paid run.
        PrefStore::Current()->Reset();
        PrefStore::SetInt(keys::CurrentRewardIndex, stored);
        NewRun();
        // Reading with a default of -1 shows that the key was never written, while the coin box
        // shows the starting balance of 100.
        EXPECT_EQ(PrefStore::GetInt(keys::Coins, -1), -1) << stored;  // nothing credited
        EXPECT_EQ(TextAt("Canvas/MainPanel/CoinBox/CoinsText"), "100");
        EXPECT_EQ(Lit(), 0);
        // The ladder starts again on the next run.
        EXPECT_EQ(PrefStore::GetInt(keys::CurrentRewardIndex), 1);
        NewRun();
        EXPECT_EQ(PrefStore::GetInt(keys::Coins), 600);
    }
}

TEST_F(DailyReward, ClaimPlaysTheAnimationWhoseEndClosesThePanel) {
    NewRun();
    ASSERT_TRUE(Active(kPanel));
    EXPECT_FALSE(Active(kPanel + "/ClaimAnimation"));
    EXPECT_TRUE(Click(kPanel + "/ClaimButton"));
    EXPECT_TRUE(Active(kPanel + "/ClaimAnimation"));
    EXPECT_NE(ClaimSessionReward::instance.get(), nullptr);
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 600);  // paid already, not by the claim
    rt->StepSeconds(0.3f);
    EXPECT_TRUE(Active(kPanel));  // still playing
    // By now 1.3 seconds have passed since the click, enough for the animation to end.
    rt->StepSeconds(1.0f);
    EXPECT_FALSE(Active(kPanel));
    EXPECT_TRUE(Active("Canvas/MainPanel"));
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 600);
}

}  // namespace
}  // namespace st
