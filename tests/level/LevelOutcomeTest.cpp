/*
 * Drives a level to its end in the miniature world and checks what the player is paid, what is
 * unlocked, and which panels, ads and analytics events follow and when. A test makes a scene with
 * Build, calls an entry point such as LevelClear, LevelFailed or SkipLevel, and steps the runtime
 * to the moment it wants to look at. Preferences and recorded events outlive a rebuild within one
 * test, so table-driven cases compare coins, shows and events with a reading taken before the
 * action. Many timings are bracketed by stepping to just before and just after the expected
 * instant.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/OutcomeWorld.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace st {
namespace {

using Outcome = test::OutcomeWorld;

// ---- reward ----

TEST_F(Outcome, ClearPaysTheRewardShowsItsLinesAndTheTripleAddsTwiceItOnce) {
    // The sum is 12 coins x 10 = 120, plus 15 of air x 10 = 150, plus the flat 1000, which makes
    // 1270.
    Build({.mode = 1, .level = 3, .ads = true});
    PrefStore::SetInt(keys::Coins, 500);
    lm->coinsCollected = 12;
    cm->TotalAirbonus = 15;
    lm->LevelClear();
    EXPECT_EQ(lm->CoinsCollected->text, "12x10");
    EXPECT_EQ(lm->Airtimebonustext->text, "150+1000");
    EXPECT_EQ(lm->totalcoinsearned->text, "1270");
    EXPECT_EQ(Coins(), 500 + 1270);

    // Switched on by hand, so the check for false below proves that the claim itself turned the
    // button off.
    lm->Reward3xButton->interactable = true;
    lm->Get3TimesClearReward();
    EXPECT_EQ(adsManager->rewardId, 2);
    // The balance already holds the single reward, so the triple adds 2 x 1270 = 2540 while the
    // line shows the full 3 x 1270 = 3810.
    VideoPays();
    EXPECT_EQ(lm->totalcoinsearned->text, "3810");
    EXPECT_EQ(Coins(), 500 + 1270 + 2540);
    EXPECT_FALSE(lm->Reward3xButton->interactable);

    // The repeat also runs a whole paid video, so it is the claim that has to refuse, not the lack
    // of a payment.
    lm->Get3TimesClearReward();  // a second video in the same level pays nothing more
    VideoPays();
    EXPECT_EQ(Coins(), 500 + 1270 + 2540);
    EXPECT_EQ(lm->totalcoinsearned->text, "3810");
}

// The cut shows in the third case: 2.55 x 10 = 25.5 stays whole in the text, but only 25 is paid,
// so 3 x 10 + 25 + 1000 = 1055. The last case has a bonus of a million, which must be written out
// in plain digits and not in exponent form.
TEST_F(Outcome, RewardFormulaCutsTheAirBonusTowardZero) {
    const struct {
        int coins;
        float air;
        int reward;
        const char* airLine;
    } cases[] = {{0, 0, 1000, "0+1000"}, {12, 15, 1270, "150+1000"}, {3, 2.55f, 1055, "25.5+1000"},
                 {1, 100000, 1001010, "1000000+1000"}};
    Build({.mode = 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        lm->coinsCollected = c.coins;
        cm->TotalAirbonus = c.air;
        // The cases share one scene and one balance that keeps growing, so each payment is
        // measured from the balance just before it.
        const int coins = Coins();
        lm->GiveLevelClearReward();
        EXPECT_EQ(lm->totalcoinsearned->text, std::to_string(c.reward));
        EXPECT_EQ(lm->Airtimebonustext->text, c.airLine);
        EXPECT_EQ(Coins(), coins + c.reward);
    }
}

// The second level number is taken from the preference that NextLevel advanced, and not written by
// the test. Rewards are 2 x 10 + 1000 = 1020 and 5 x 10 + 1000 = 1050, on top of the 10 coins at
// the start.
TEST_F(Outcome, TwoClearsInARowAddBothRewards) {
    PrefStore::SetInt(keys::Coins, 10);
    Build({.mode = 1, .level = 1});
    lm->coinsCollected = 2;
    lm->LevelClear();
    rt->StepSeconds(2);
    lm->NextLevel();
    Build({.mode = 1, .level = PrefStore::GetInt(keys::CurrentLevel)});
    EXPECT_EQ(lm->cl, 2);
    lm->coinsCollected = 5;
    lm->LevelClear();
    EXPECT_EQ(Coins(), 10 + 1020 + 1050);
    EXPECT_EQ(PrefStore::GetInt(keys::UnlockedLevels), 3);
}

// With no ads asked for, the world has no AdsManager at all. The claim must neither pay nor mark
// the bonus as taken.
TEST_F(Outcome, TheTripleButtonWithoutAnAdManagerDoesNothing) {
    Build({.mode = 1});
    lm->LevelClear();
    const int coins = Coins();
    lm->Get3TimesClearReward();
    rt->StepSeconds(1);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(lm->hasGotextraBonusLevel);
}

// ---- unlock ----

TEST_F(Outcome, OnlyTheHighestUnlockedLevelUnlocksTheNext) {
    // The next level opens when the current one equals the stored highest: 3 of 3 gives 4, while
    // replaying 2 of 5 leaves 5. The modes keep separate counters, so the key is part of the case.
    const struct {
        int mode, current, unlocked, after;
        std::string_view key;
    } cases[] = {
        {1, 3, 3, 4, keys::UnlockedLevels},           {1, 2, 5, 5, keys::UnlockedLevels},
        {1, 8, 8, 9, keys::UnlockedLevels},           // past the last of the 8 levels
        {2, 6, 6, 7, keys::DifficultUnlockedLevels},  {2, 6, 7, 7, keys::DifficultUnlockedLevels},
        {3, 2, 2, 3, keys::MultiplayerUnlockedLevels}, {3, 1, 2, 2, keys::MultiplayerUnlockedLevels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.current << "/" << c.unlocked);
        PrefStore::SetInt(c.key, c.unlocked);
        Build({.mode = c.mode, .level = c.current});
        // Read after Build because the balance carries over from the earlier cases.
        const int coins = Coins();
        lm->LevelClear();
        EXPECT_EQ(PrefStore::GetInt(c.key), c.after);
        EXPECT_EQ(Coins(), coins + 1000);  // paid either way
    }
}

TEST_F(Outcome, FreeStuntClearPaysButUnlocksNothingAndStaysBlack) {
    Build({.mode = 4});
    // The default of -1 cannot be mistaken for a level number, so a key that the clear newly wrote
    // would show up as a change.
    const auto before = PrefStore::GetInt(keys::UnlockedLevels, -1);
    lm->LevelClear();
    // Twelve seconds is later than the clear panel comes in the other modes, at most 5.25 + 5.5 =
    // 10.75, so a panel still hidden here is not just late.
    rt->StepSeconds(12);
    EXPECT_EQ(PrefStore::GetInt(keys::UnlockedLevels, -1), before);
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 1 + 1000);  // an unset balance counts as 1
    EXPECT_FLOAT_EQ(black->alpha(), 1.0f);
    EXPECT_FALSE(clearPanel->activeSelf());
    EXPECT_EQ(lm->cl, 0);
}

// ---- clear sequence ----

TEST_F(Outcome, ClearTimelineAndFinishPlacementByMode) {
    // Mode 2 celebrates one second earlier than modes 1 and 3, and the later steps shift with it.
    // For mode 1 the order is black at 1.5 s, celebration at 5.25, panel at 10.75 and decline
    // button at 13.75, which all fits in the 16 seconds stepped below.
    const struct {
        int mode;
        float celebrationAt;
    } cases[] = {{1, 5.25f}, {2, 4.25f}, {3, 5.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Build({.mode = c.mode, .level = 2, .ads = true});
        // Index 1 is level 2, as the lists start at level 1. Only mode 2 uses the hard finishes;
        // mode 3 shares the ordinary ones.
        GameObject* end = (c.mode == 2 ? hardFinishes : finishes)[1];
        GameObject* cam = (c.mode == 2 ? hardFinishCameras : finishCameras)[1];
        // Show counts are running totals over the ads made so far, so the checks below look for
        // exactly one more.
        const int inter = InterstitialShows(), rects = RectShows();
        const float t0 = Time::time();
        lm->LevelClear();
        // These effects must be there as soon as LevelClear returns, before a single frame is
        // stepped.
        EXPECT_TRUE(cam->activeSelf());
        EXPECT_TRUE(lm->levelCleared);
        EXPECT_FALSE(lm->isGameStarted);
        EXPECT_EQ(Body()->constraints(), 66);
        EXPECT_FALSE(music->activeSelf());
        EXPECT_FALSE(audio->activeSelf());
        EXPECT_FALSE(gamePlay->activeSelf());
        for (int w = 0; w < VehicleController::WheelCount; ++w)
            EXPECT_FALSE(car->wheel(static_cast<VehicleController::Wheel>(w))->enabled());

        // A value of -1 means not seen yet. The blocks below record the first frame of their event
        // and run their checks just then, because later steps change the same objects again.
        float blackAt = -1, celebrationAt = -1, panelAt = -1, declineAt = -1;
        bool placed = false;
        while (Time::time() - t0 < 16) {
            rt->Step();
            const float t = Time::time() - t0;
            if (blackAt < 0 && black->alpha() >= 1) blackAt = t;
            // The dancer becoming active after the black marks the placement, so car and dancer
            // are compared with their spots while the screen still hides the move.
            if (blackAt > 0 && !placed && dancer->activeSelf()) {
                placed = true;
                EXPECT_TRUE(Near(car->transform().position(), end->transform().GetChild(0)->position(), 0.05f));
                EXPECT_TRUE(Near(dancer->transform().position(), end->transform().GetChild(1)->position()));
                EXPECT_TRUE(Same(dancer->transform().rotation(), end->transform().GetChild(1)->rotation()));
                EXPECT_TRUE(Body()->isKinematic());
                EXPECT_TRUE(confetti->activeSelf());
            }
            if (celebrationAt < 0 && celebration->activeSelf()) {
                celebrationAt = t;
                Transform* spot = end->transform().GetChild(2);
                EXPECT_TRUE(Near(cam->transform().position(), spot->position()));
                EXPECT_TRUE(Same(cam->transform().rotation(), spot->rotation()));
                // The finish cameras are built with a field of view of 35, so 60 shows that the
                // celebration changed it.
                EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->fieldOfView, 60);
                EXPECT_FLOAT_EQ(black->alpha(), 0);
            }
            if (panelAt < 0 && clearPanel->activeSelf()) {
                panelAt = t;
                EXPECT_FALSE(celebration->activeSelf());
                EXPECT_EQ(InterstitialShows(), inter + 1);
                EXPECT_EQ(RectShows(), rects + 1);
                // The flag stays down from the slide-in until the decline button appears, and is
                // checked to be up again after the loop.
                EXPECT_FALSE(anim->checkpanel);
            }
            if (declineAt < 0 && noThanks->activeSelf()) declineAt = t;
        }
        // At 60 frames a second an event is seen up to 1/60 s late, and 0.001 covers rounding. The
        // panel and the decline button come after further waits, so they are allowed two frames.
        const float oneFrame = 1.0f / 60 + 1e-3f;
        EXPECT_NEAR(blackAt, 1.5f, oneFrame);
        EXPECT_NEAR(celebrationAt, c.celebrationAt, oneFrame);
        EXPECT_NEAR(panelAt, c.celebrationAt + 5.5f, 2 * oneFrame);
        EXPECT_NEAR(declineAt, c.celebrationAt + 8.5f, 2 * oneFrame);
        EXPECT_TRUE(placed);
        EXPECT_TRUE(anim->checkpanel);
        // Both parts start 1400 units off in opposite directions, so zero for both means the slide
        // has finished.
        EXPECT_EQ(frame->anchoredPosition, glm::vec2(0, 0));
        EXPECT_EQ(content->anchoredPosition, glm::vec2(0, 0));
        EXPECT_TRUE(lm->levelCleared);
    }
}

TEST_F(Outcome, TheFinishCamerasLookAtIsOnUntilTheBlackThenOff) {
    // Level 1 is needed because Build puts the LookAt on the first ordinary finish camera alone.
    // It is built disabled, so finding it enabled is the work of LevelClear.
    Build({.mode = 1, .level = 1});
    lm->LevelClear();
    EXPECT_TRUE(look->enabled());
    // Just past the moment the screen is fully black, 1.5 seconds after the clear.
    rt->StepSeconds(1.6f);
    EXPECT_FALSE(look->enabled());
}

TEST_F(Outcome, ClearEventsByMode) {
    const struct {
        int mode, levelsMode;  // -1: never written
        const char* event;
    } cases[] = {{1, -1, "user_4mode_clear_level_3"}, {1, 0, "user_1mode_clear_level_3"},
                 {1, 1, "user_1mode_clear_level_3"},  {1, 3, "user_4mode_clear_level_3"},
                 {2, 1, "user_2mode_clear_level_3"},  {3, 2, "user_4mode_clear_level_3"},
                 {4, 2, nullptr}};
    // The first case needs LevelsMode never to have been written. Preferences last from case to
    // case, so it has to stay ahead of the cases that set the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.levelsMode);
        if (c.levelsMode >= 0) PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
        Build({.mode = c.mode, .level = 3, .ads = true});
        // The recorded list keeps growing over the cases, and only what this clear appended is
        // compared. That also catches an unwanted extra event, which a search for the expected
        // name would miss.
        const size_t before = analytics->events().size();
        lm->LevelClear();
        const auto events = analytics->events();
        const std::vector<std::string> added(events.begin() + static_cast<long>(before), events.end());
        EXPECT_EQ(added, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
}

TEST_F(Outcome, AMissingFinishCameraStillBringsThePanelAndSaysWhy) {
    Build({.mode = 1, .level = 3, .levelCount = 2});  // no finish for level 3
    // Repeating an entry gives level 3 a level root again, so the finish camera list, with two
    // entries, is the one that comes up short.
    lm->levels.push_back(lm->levels[0]);
    lm->LevelClear();
    // Later than the usual 10.75 seconds, so the panel may come by the normal timeline but must
    // not depend on the camera.
    rt->StepSeconds(11.5f);
    EXPECT_TRUE(clearPanel->activeSelf());
    EXPECT_TRUE(Log::Contains("endPointCameras has no entry for level 3"));
}

TEST_F(Outcome, ASecondSlideInWaitsForTheDeclineButton) {
    Build({.mode = 1, .ads = true});
    anim->AnimationStarting();
    const int inter = InterstitialShows();
    // The celebration serves as a probe: a slide-in that really runs switches it off, so one that
    // stays on shows the second call was turned away.
    celebration->SetActive(true);
    anim->AnimationStarting();
    EXPECT_TRUE(celebration->activeSelf());
    EXPECT_EQ(InterstitialShows(), inter);
    // The decline button comes 3 seconds after the slide-in, and its arrival lifts the block.
    rt->StepSeconds(3.05f);
    EXPECT_TRUE(noThanks->activeSelf());
    anim->AnimationStarting();  // open again once the decline button is up
    EXPECT_FALSE(celebration->activeSelf());
    EXPECT_EQ(InterstitialShows(), inter + 1);
}

TEST_F(Outcome, WithoutAnAdManagerTheSlideInNeverBlocks) {
    Build({.mode = 1});
    anim->AnimationStarting();
    // With no ads the flag does not drop even right after a slide-in, so the next call goes
    // through without waiting.
    EXPECT_TRUE(anim->checkpanel);
    celebration->SetActive(true);
    anim->AnimationStarting();
    EXPECT_FALSE(celebration->activeSelf());
}

// ---- failure ----

// 'R' free respawn, 'O' revive offer, 'F' final failure.
char Decision(GameObject* prompt, GameObject* failedAnimation) {
    // Final failure is tested first, so it wins if both objects should be active. A free respawn
    // shows neither, which makes 'R' the answer left over.
    if (failedAnimation->activeSelf()) return 'F';
    if (prompt->activeSelf()) return 'O';
    return 'R';
}

TEST_F(Outcome, FailureDecisionByChances) {
    // With a checkpoint, the failures before the count reaches chances are free, the next two
    // bring an offer, and the one after is final. For mode 1 chances is 3: failures 1 and 2
    // respawn, 3 and 4 offer, 5 ends the level. Without a checkpoint there is nowhere to come back
    // to, so the first failure is final.
    const struct {
        int mode;
        bool checkpoint;
        const char* outcomes;  // one per failure; after each offer the video pays
    } cases[] = {{1, true, "RROOF"}, {2, true, "RRRRROOF"}, {1, false, "F"}, {2, false, "F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " checkpoint " << c.checkpoint);
        Build({.mode = c.mode, .checkpointPassed = c.checkpoint});
        EXPECT_EQ(lm->chances, c.mode == 2 ? 6 : 3);
        std::string seen;
        int offers = 0;
        for (const char* o = c.outcomes; *o; ++o) {
            // Moved well away from the revive point at z = 60, so being near it afterwards can
            // only come from a respawn.
            car->transform().SetPosition(Vec3(0, 0.6f, 30));
            rt->Step();
            lm->LevelFailed();
            const char got = Decision(prompt, failedAnimation);
            seen += got;
            if (got == 'R') {
                EXPECT_TRUE(Near(car->transform().position(), revivePoint->transform().position()));
                EXPECT_FALSE(Body()->isKinematic());
            }
            if (got == 'O') {
                ++offers;
                EXPECT_EQ(lm->revivecount, offers);
                EXPECT_TRUE(Body()->isKinematic());
                rt->StepSeconds(1);
                // This world has no ads, so the payment's effect is called directly to get back
                // into play for the next failure.
                cpm->_ReviveWithVideoAd();  // as the paid video does
                EXPECT_FALSE(prompt->activeSelf());
            }
            if (got == 'F') {
                EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeFail), 1);
            }
        }
        EXPECT_EQ(seen, c.outcomes);
        // Every failure counts, whether it led to a respawn, an offer or the end.
        EXPECT_EQ(lm->failedCount, static_cast<int>(seen.size()));
    }
}

TEST_F(Outcome, WithoutACheckPointManagerEveryFailureIsFinal) {
    // The car would have been allowed two free respawns with the manager present.
    Build({.mode = 1, .checkpointManager = false});
    lm->LevelFailed();
    EXPECT_TRUE(failedAnimation->activeSelf());
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(Outcome, WithoutARevivePromptTheOfferBecomesTheFinalFailure) {
    Build({.mode = 1});
    // Cleared after Build, so the manager has started normally and meets the gap only when it
    // wants to make an offer.
    lm->RevivePrompt = nullptr;
    lm->LevelFailed();
    lm->LevelFailed();  // the free respawns need no prompt
    EXPECT_FALSE(failedAnimation->activeSelf());
    EXPECT_FALSE(Body()->isKinematic());

    lm->LevelFailed();  // the offer would come now
    EXPECT_TRUE(Log::Contains("no RevivePrompt to offer a revive in; the failure is final"));
    // An offer that could not be made must not be counted as one.
    EXPECT_EQ(lm->revivecount, 0);
    EXPECT_TRUE(failedAnimation->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeFail), 1);
    // The direct final failure waits 5 seconds before its panel.
    rt->StepSeconds(5.1f);
    EXPECT_TRUE(failedPanel->activeSelf());
    EXPECT_TRUE(Body()->isKinematic());
}

// In this table the number in front of "mode" is LevelsMode plus one. The wait is 5 seconds, but
// 15 in mode 4, the free stunt.
TEST_F(Outcome, FinalFailureWaitAndEventByLevelsMode) {
    const struct {
        int mode, levelsMode;
        float wait;
        const char* event;
    } cases[] = {{1, 0, 5, "user_1mode_fail_level_3"},
                 {2, 1, 5, "user_2mode_fail_level_3"},
                 {4, 2, 15, "user_4mode_fail_level_0"},  // free stunt: cl stays 0
                 {3, 3, 5, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelsMode);
        PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
        Build({.mode = c.mode, .level = 3, .ads = true, .checkpointPassed = false});
        const size_t before = analytics->events().size();
        // Taken before the failure, because the counts run on from the cases before.
        const int inter = InterstitialShows(), rects = RectShows();
        lm->LevelFailed();
        EXPECT_FALSE(music->activeSelf());
        EXPECT_FALSE(gamePlay->activeSelf());
        EXPECT_FALSE(driving->activeSelf());
        EXPECT_TRUE(failedAnimation->activeSelf());
        const auto events = analytics->events();
        const std::vector<std::string> added(events.begin() + static_cast<long>(before), events.end());
        EXPECT_EQ(added, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});

        // The two steps put the checks 0.05 s before and 0.05 s after the wait ends, so a panel
        // that is early fails as well as one that is late.
        rt->StepSeconds(c.wait - 0.05f);
        EXPECT_FALSE(failedPanel->activeSelf());
        rt->StepSeconds(0.1f);
        EXPECT_TRUE(failedPanel->activeSelf());
        EXPECT_FALSE(failedAnimation->activeSelf());
        EXPECT_FALSE(prompt->activeSelf());
        EXPECT_TRUE(Body()->isKinematic());
        EXPECT_EQ(InterstitialShows(), inter + 1);
        EXPECT_EQ(RectShows(), rects + 1);  // the second show finds it up already
        EXPECT_TRUE(adsManager->_isBannerShowing);
    }
}

// ---- revive offer ----

TEST_F(Outcome, ReviveCountdownRunsOutOnceAndFailsAfterSixSeconds) {
    PrefStore::SetInt(keys::LevelsMode, 0);
    Build({.mode = 1, .level = 3, .ads = true});
    // Two failures are marked as used, so the next one is the third, which brings the offer in
    // mode 1.
    lm->failedCount = 2;
    lm->LevelFailed();
    ASSERT_TRUE(prompt->activeSelf());
    rt->Step();
    // The text drops the fraction: after one frame 5 - 1/60 = 4.98 already reads 4. After another
    // 1.5 s, 3.48 are left, which reads 3 and fills the ring to about 0.70.
    EXPECT_EQ(seconds->text, "4");
    rt->StepSeconds(1.5f);
    EXPECT_EQ(seconds->text, "3");
    EXPECT_NEAR(ring->fillAmount(), (5 - 1.5f - 1.0f / 60) / 5, 0.01f);

    // About 4.97 seconds have now run, just short of the 5; the next 0.1 s takes the countdown
    // over the end.
    rt->StepSeconds(3.45f);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_FALSE(failedAnimation->activeSelf());
    rt->StepSeconds(0.1f);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(failedAnimation->activeSelf());
    EXPECT_EQ(seconds->text, "0");
    EXPECT_TRUE(rive->once);
    EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeFail), 0);  // not until the panel

    // The panel is due 6 seconds after the countdown ran out. That was a little before this point,
    // so 5.9 more seconds fall short and 0.2 more go past.
    rt->StepSeconds(5.9f);
    EXPECT_FALSE(failedPanel->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_TRUE(failedPanel->activeSelf());
    EXPECT_FALSE(failedAnimation->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeFail), 1);
    // Leaves time for a second failure sequence to finish, if the run-out had started one, before
    // the event is counted.
    rt->StepSeconds(10);
    EXPECT_EQ(Count("user_1mode_fail_level_3"), 1);
}

TEST_F(Outcome, TheDeclineButtonEndsTheOfferAtOnceAndOnlyOnce) {
    Build({.mode = 1, .ads = true});
    lm->failedCount = 2;
    lm->LevelFailed();
    rt->StepSeconds(1);
    rive->Decline();
    rt->Step();
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(failedAnimation->activeSelf());
    rive->Decline();  // a second press (or the countdown) starts no second failure
    rt->StepSeconds(6.1f);
    EXPECT_TRUE(failedPanel->activeSelf());
    // Longer than another 6 second wait, so a failure started by the second press would have
    // logged its event by now.
    rt->StepSeconds(7);
    EXPECT_EQ(Count("user_1mode_fail_level_3"), 1);
}

TEST_F(Outcome, FailureAfterADeclinedOfferLogsByLevelsMode) {
    // LevelsMode 1 takes its level number from dcl and the others take it from cl, which is why
    // dcl is set to 4 while the level is 3.
    const struct {
        int levelsMode;
        const char* event;
    } cases[] = {{0, "user_1mode_fail_level_3"}, {1, "user_2mode_fail_level_4"}, {3, "user_4mode_fail_level_3"},
                 {2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelsMode);
        PrefStore::SetInt(keys::LevelsMode, c.levelsMode);
        Build({.mode = 1, .level = 3, .ads = true});
        lm->dcl = 4;
        const size_t before = analytics->events().size();
        // Called directly: the wait, the event and the panel that follow do not need an offer on
        // screen first.
        lm->CancelledRevive();
        rt->StepSeconds(6.1f);
        const auto events = analytics->events();
        const std::vector<std::string> added(events.begin() + static_cast<long>(before), events.end());
        EXPECT_EQ(added, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        // The cases before the last leave this preference at 1, so the 0 expected there also means
        // it was cleared again in between.
        EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeFail), c.event ? 1 : 0);
        EXPECT_TRUE(failedPanel->activeSelf());
    }
}

TEST_F(Outcome, APaidReviveComesBackStillAndTheSecondOfferCountsFromTheTop) {
    Build({.mode = 1, .ads = true});
    lm->failedCount = 2;
    lm->LevelFailed();
    rt->StepSeconds(2);
    // The prompt has its rectangle ad up. The count is taken here so that the revive can be seen
    // to hide it.
    const int hides = RectHides();
    cpm->ReviveWithAd();
    EXPECT_EQ(adsManager->rewardId, 3);
    rt->StepSeconds(0.4f);  // the video loads
    auto ad = Rewarded();
    ad->Loaded();
    rt->Step();
    // Together with the 2.4 seconds before, this is well past the 5 second limit, so the prompt
    // could not still be up if the countdown had kept running.
    rt->StepSeconds(5);  // and plays: the countdown holds under it
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_FALSE(failedAnimation->activeSelf());
    ad->EarnedReward();
    ad->Closed();
    // The reward is handled on the main loop, so nothing has changed until this frame runs.
    rt->Step();
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_FALSE(failedAnimation->activeSelf());
    EXPECT_FALSE(Body()->isKinematic());
    EXPECT_TRUE(Near(car->transform().position(), revivePoint->transform().position(), 0.05f));
    EXPECT_GT(RectHides(), hides);
    EXPECT_TRUE(Log::Contains("_ReviveWithVideoAd Called"));

    lm->LevelFailed();  // failure 4: the second offer, a full countdown again
    ASSERT_TRUE(prompt->activeSelf());
    rt->StepSeconds(0.5f);
    // Half a second into a fresh 5 leaves 4.5, which reads 4. A countdown carried on from the
    // first offer would show less.
    EXPECT_EQ(seconds->text, "4");
    EXPECT_FALSE(rive->once);
}

TEST_F(Outcome, AFailedReviveVideoLetsTheCountdownGoOn) {
    Build({.mode = 1, .ads = true});
    lm->failedCount = 2;
    lm->LevelFailed();
    rt->StepSeconds(1);
    cpm->ReviveWithAd();
    Rewarded()->FailedToLoad();
    rt->Step();
    // One second ran before the video and 4.1 run after it, just over 5 in all. The countdown
    // therefore goes on from where it was and does not start again.
    rt->StepSeconds(4.1f);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(failedAnimation->activeSelf());
}

TEST_F(Outcome, ARespawnPutsTheCarAtTheRevivePointStandingStill) {
    Build({.mode = 1});
    rt->StepSeconds(1);
    Body()->SetVelocity(Vec3(0, 5, 25));
    rt->StepSeconds(0.2f);
    // Makes sure the car is really moving, or the standstill checked below would prove nothing.
    ASSERT_GT(glm::length(Body()->velocity()), 10);
    lm->LevelFailed();
    EXPECT_TRUE(Near(car->transform().position(), revivePoint->transform().position()));
    EXPECT_TRUE(Same(car->transform().rotation(), revivePoint->transform().rotation()));
    // Checked before any frame is stepped: the respawn itself must clear the speed, and must leave
    // the body free to move.
    EXPECT_LT(glm::length(Body()->velocity()), 1e-4f);
    EXPECT_FALSE(Body()->isKinematic());
    rt->Step();
    EXPECT_LT(glm::length(Body()->velocity()), 0.5f);  // only what one step of gravity gives
}

TEST_F(Outcome, NoRevivePointMeansNoRespawn) {
    Build({.mode = 1, .checkpointPassed = false});
    // Without a revive point the call has to return before it moves the car or writes its log
    // line.
    const Vec3 at = car->transform().position();
    cpm->_ReviveWithVideoAd();
    EXPECT_TRUE(Near(car->transform().position(), at));
    EXPECT_FALSE(Log::Contains("_ReviveWithVideoAd Called"));
}

// ---- skip ----

class OutcomeSkip : public Outcome {
protected:
    // Replaces scene loading with a recorder: a load notes the build index it asked for and gets
    // an empty scene, so no scene file is needed.
    void SetUp() override {
        Outcome::SetUp();
        SceneManager::SetBuildCount(5);
        SceneManager::SetSource([this](int i) {
            loads.push_back(i);
            return std::make_unique<Scene>("reloaded", i);
        });
    }
    void TearDown() override {
        // The source holds a pointer to this fixture and the scene manager outlives it, so it is
        // taken out before the world is torn down.
        SceneManager::SetSource(nullptr);
        SceneManager::SetBuildCount(0);
        Outcome::TearDown();
    }
    // Build indices in the order they were requested; empty means no scene load was asked for.
    std::vector<int> loads;
};

// SkipAllow is written when the video is requested, not when it pays, so a video that fails to
// load does not give the skip back. The preference outlives the scene, which keeps the button
// hidden on the next start too.
TEST_F(OutcomeSkip, TheSkipIsSpentByAskingAndTheButtonStaysHidden) {
    Build({.mode = 1, .level = 4, .ads = true});
    EXPECT_TRUE(skipButton->activeSelf());
    lm->SkipLevel();
    EXPECT_EQ(PrefStore::GetInt(keys::SkipAllow), 1);
    EXPECT_FALSE(skipButton->activeSelf());
    EXPECT_EQ(adsManager->rewardId, 1);
    EXPECT_EQ(Count("user_tried_to_skip_level_4"), 1);
    Rewarded()->FailedToLoad();  // the video did not pay
    rt->Step();
    lm->SkipLevel();  // no second request
    EXPECT_EQ(Count("user_tried_to_skip_level_4"), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel), 4);

    Build({.mode = 1, .level = 4, .ads = true});  // a later start of the level
    EXPECT_FALSE(skipButton->activeSelf());
    EXPECT_TRUE(loads.empty());
}

TEST_F(OutcomeSkip, APaidSkipUnlocksAndLoadsTheNextLevelOnce) {
    PrefStore::SetInt(keys::UnlockedLevels, 4);
    Build({.mode = 1, .level = 4, .ads = true});
    lm->SkipLevel();
    auto ad = Rewarded();
    ad->Loaded();
    rt->Step();
    // The reward is only queued here. The direct call that follows is handled on the spot and does
    // the skip; the queued one arrives in the next Step as the second payment.
    ad->EarnedReward();
    // A second payment in the same frame, before the reload: only logged.
    adsManager->OnRewardedVideoComplete();
    EXPECT_EQ(PrefStore::GetInt(keys::UnlockedLevels), 5);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel), 5);
    EXPECT_EQ(lm->cl, 5);
    EXPECT_EQ(Count("user__skiped_level_5"), 1);
    rt->Step();  // the reward arrives on the main loop, the reload at the end of the frame
    EXPECT_EQ(PrefStore::GetInt(keys::UnlockedLevels), 5);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel), 5);
    // The second payment logs its line again but moves nothing on: the level stays 5, and next
    // level is counted once.
    EXPECT_EQ(Count("user__skiped_level_5"), 2);
    EXPECT_EQ(Count("user_clicked_next_level"), 1);
    // Build creates its scene with index 2, so the skip reloads the same scene, once, and the
    // level to play comes from the preferences.
    EXPECT_EQ(loads, std::vector<int>{2});
}

TEST_F(OutcomeSkip, WithoutAnAdManagerTheSkipIsStillSpent) {
    Build({.mode = 1});
    lm->SkipLevel();
    EXPECT_EQ(PrefStore::GetInt(keys::SkipAllow), 1);
    EXPECT_FALSE(skipButton->activeSelf());
    // A requested load is carried out at the end of a frame, so one frame has to pass before the
    // empty list means anything.
    rt->Step();
    EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace st
