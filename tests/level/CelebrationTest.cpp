/*
 * Checks which clock each part of the finish celebration follows, by running it at time scale 1
 * and again at 0. The dance trigger, fireworks and cheer must arrive on real time in both runs,
 * while the dance clip advances on game time. Showing the hidden dancer starts the sequence.
 */
#include <gtest/gtest.h>

#include "level/DancingCharacter.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class Celebration : public test::TestWorld {
protected:
    GameObject *dancer = nullptr, *fireworks = nullptr;
    Animator* animator = nullptr;
    AudioSource* cheer = nullptr;

    void Build() {
        dancer = Make("Dancer");
        dancer->SetActive(false);  // shown at the finish
        animator = dancer->AddComponent<Animator>();
        AnimationClip idle{"Idle", 1, true, {}, {}};
        AnimationClip dance{"Dance", 2, true, {{"Body", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 1, 0}}}}}, {}};
        animator->clips = {idle, dance};
        animator->transitions = {{"In", "", "Dance", AnimatorExit::Hold}};
        Make("Body", dancer);
        fireworks = Make("Fireworks");
        fireworks->SetActive(false);
        cheer = Make("Cheer")->AddComponent<AudioSource>();
        cheer->playOnAwake = false;
        // Five seconds of sound, longer than a pass lasts, so the cheer is still playing when it
        // is checked.
        cheer->clip = AudioClip::FromSamples("cheer", std::vector<float>(48000 * 5, 0.1f), 1, 48000);
        auto* c = dancer->AddComponent<DancingCharacter>();
        c->character = animator;
        c->cheerSound = cheer;
        c->fireworks = fireworks;
    }
};

TEST_F(Celebration, DancesAndCheersOnRealTimeWhileTheGameStandsStill) {
    for (float scale : {1.0f, 0.0f}) {
        rt->NewScene("again");
        Build();
        Time::SetTimeScale(scale);
        dancer->SetActive(true);
        // The checks at 0.95 s and 1.05 s close in on the dance's start; the cheer follows by 1.25
        // s.
        rt->StepSeconds(0.95f);
        EXPECT_EQ(animator->currentClip(), "Idle") << scale;
        EXPECT_FALSE(fireworks->activeSelf()) << scale;
        rt->StepSeconds(0.1f);
        EXPECT_EQ(animator->currentClip(), "Dance") << scale;  // "In" taken
        EXPECT_TRUE(fireworks->activeSelf()) << scale;
        EXPECT_FALSE(cheer->isPlaying()) << scale;
        rt->StepSeconds(0.2f);
        EXPECT_TRUE(cheer->isPlaying()) << scale;
        // The dance itself runs on game time: it stands still while the time scale is 0.
        EXPECT_EQ(animator->clipTime() > 0, scale > 0) << scale;
    }
    // The last pass leaves the scale at 0, so it is set back.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace st
