/*
 * Drives the player's car through trigger volumes laid along z and checks what each one switches
 * on or off, then runs the opponent search screen against the clock. In the marker tests a volume
 * hides itself when it fires and activates its partner, so the active flags carry the state from
 * one marker to the next. The prize tests add two more pieces of shared state, the time scale and
 * the preferences. Each fixture wires the scripts' fields by hand before the first step, so the
 * scripts start with their references in place.
 */
#include <gtest/gtest.h>

#include "../track/TrackWorld.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/motion/Animation.h"
#include "race/Firstcarpositionscript.h"
#include "race/alloponents.h"
#include "race/carprize.h"
#include "race/playerpositiononracefirst.h"
#include "race/playerpositiononracesecond.h"
#include "race/secondcarpositionscript.h"

namespace st {
namespace {

class RacePositions : public test::TrackWorld {
protected:
    GameObject *one = nullptr, *two = nullptr;
    GameObject *first = nullptr, *second = nullptr;

    // Lays the pair at z 20 and z 50, pointing at each other and sharing the same two indicators.
    // The second is switched off before the first step, so just one marker is armed when the car
    // sets out.
    void Markers() {
        Build();
        one = Make("One");
        two = Make("Two");
        one->SetActive(false);
        two->SetActive(false);
        first = Volume("First", Vec3(0, 2, 20));
        second = Volume("Second", Vec3(0, 2, 50));
        auto* f = first->AddComponent<playerpositiononracefirst>();
        f->collidersecond = second;
        f->oneui = one;
        f->twoui = two;
        auto* s = second->AddComponent<playerpositiononracesecond>();
        s->colliderfirst = first;
        s->oneui = one;
        s->twoui = two;
        second->SetActive(false);
        rt->Step();
    }
    // Takes the speed off the car so that it does not coast into the next marker while a test
    // waits for a timer.
    void Stop() { body->SetVelocity(Vec3(0)); }
};

TEST_F(RacePositions, AFirstMarkerShowsOneForTwoSecondsAndArmsItsPartner) {
    Markers();
    ASSERT_TRUE(DriveUntil(12, [&] { return one->activeSelf(); }));
    Stop();
    EXPECT_FALSE(two->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    // The two waits bracket the two seconds: at 1.9 s the indicator must still be up, and at 1.9 +
    // 0.2 = 2.1 s it must be gone.
    rt->StepSeconds(1.9f);
    EXPECT_TRUE(one->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_FALSE(one->activeSelf());
    EXPECT_FALSE(two->activeSelf());  // nothing until the next marker
}

TEST_F(RacePositions, AMarkerFiresAgainOnlyAfterItsPartner) {
    Markers();
    // z 30 lies between the markers, so the first has fired and the second has not been touched.
    ASSERT_TRUE(DriveToZ(30));
    Stop();
    // Outlasts the two seconds of display, so an indicator seen after this can come only from a
    // new firing.
    rt->StepSeconds(2.5f);
    // Back through the first marker: it is gone, nothing shows.
    ASSERT_TRUE(DriveToZ(10, -12));
    Stop();
    EXPECT_FALSE(one->activeSelf());
    EXPECT_FALSE(two->activeSelf());
    // Through the second marker: "2", and the first is armed again ...
    ASSERT_TRUE(DriveUntil(12, [&] { return two->activeSelf(); }));
    Stop();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Goes clear of the second marker before turning round. That marker is off by now, so the way
    // back crosses z 50 without effect and the next thing to fire is the first marker at z 20.
    ASSERT_TRUE(DriveToZ(60));
    Stop();
    rt->StepSeconds(2.5f);
    EXPECT_FALSE(two->activeSelf());
    // ... so going back through it shows "1" again.
    ASSERT_TRUE(DriveUntil(-12, [&] { return one->activeSelf(); }));
}

TEST_F(RacePositions, BadgeMarkersLeaveThePlayersCarBadgeStanding) {
    Build();
    // The three markers get the same two lists, which is how a later marker can hide the badge an
    // earlier one showed.
    std::vector<Ref<GameObject>> ones, twos;
    for (int i = 0; i < 3; ++i) {
        ones.push_back(Make("One" + std::to_string(i)));
        twos.push_back(Make("Two" + std::to_string(i)));
    }
    for (auto& g : twos) g->SetActive(false);
    for (auto& g : ones) g->SetActive(false);
    GameObject* a = Volume("A", Vec3(0, 2, 20));
    GameObject* b = Volume("B", Vec3(0, 2, 50));
    GameObject* c = Volume("C", Vec3(0, 2, 80));
    auto* fa = a->AddComponent<Firstcarpositionscript>();
    fa->collidersecond = b;
    fa->allones = ones;
    fa->alltwos = twos;
    auto* sb = b->AddComponent<secondcarpositionscript>();
    sb->collidersecond = c;
    sb->allones = ones;
    sb->alltwos = twos;
    // The last marker gets no collidersecond, so it also covers firing at the end of a chain.
    auto* fc = c->AddComponent<Firstcarpositionscript>();
    fc->allones = ones;
    fc->alltwos = twos;
    b->SetActive(false);
    c->SetActive(false);
    // Car numbers start at one while the lists start at zero: car 2 uses index 1, the entry
    // checked below.
    cm->currentCar = 2;
    rt->Step();
    ASSERT_TRUE(DriveToZ(30));
    EXPECT_TRUE(ones[1]->activeSelf());
    EXPECT_FALSE(ones[0]->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    ASSERT_TRUE(DriveToZ(60));
    EXPECT_TRUE(twos[1]->activeSelf());
    EXPECT_FALSE(ones[1]->activeSelf());
    body->SetVelocity(Vec3(0));
    // Longer than the two seconds after which the flashing indicator of the other marker scripts
    // goes out.
    rt->StepSeconds(3);
    EXPECT_TRUE(twos[1]->activeSelf());  // a badge stays
    // A car without a badge gets none; the marker still goes and arms nothing missing.
    cm->currentCar = 7;
    ASSERT_TRUE(DriveToZ(90));
    EXPECT_FALSE(c->activeSelf());
    // Car 7 would need index 6, past the end of the three entries, so the lists stay as the
    // previous marker left them.
    EXPECT_TRUE(twos[1]->activeSelf());
}

class CarPrize : public test::TrackWorld {
protected:
    carprize* prize = nullptr;
    GameObject *panel = nullptr, *yellow = nullptr, *blue = nullptr, *suv = nullptr, *vintage = nullptr, *ui = nullptr;
    void SetUp() override {
        TrackWorld::SetUp();
        Build();
        panel = Make("NewCarPanel");
        yellow = Make("Yellow", panel);
        blue = Make("Blue", panel);
        suv = Make("Suv", panel);
        vintage = Make("Vintage", panel);
        // Blue starts hidden while the other pictures start active inside a hidden panel.
        // activeSelf reads an object's own flag whatever its parent's state, so the test can tell
        // a picture that was switched on from one that was switched off.
        blue->SetActive(false);
        panel->SetActive(false);
        ui = Make("GamePlayUI");
        GameObject* v = Volume("Prize", Vec3(0, 2, 20));
        prize = v->AddComponent<carprize>();
        prize->carvalue = 2;
        prize->newcarpannel = panel;
        prize->carimageyellow = yellow;
        prize->carimageblue = blue;
        prize->carimagesuv = suv;
        prize->carimagevintage = vintage;
        prize->gameplayui = ui;
        rt->Step();
    }
};

TEST_F(CarPrize, TheBlueCarPrizeSetsItsKeysShowsItsPictureAndPausesUntilTheCross) {
    // The time scale dropping to zero is the sign that the prize has fired.
    ASSERT_TRUE(DriveUntil(12, [&] { return Time::timeScale() == 0; }));
    EXPECT_EQ(PrefStore::GetInt("Car2blueunlocked"), 1);
    EXPECT_EQ(PrefStore::GetInt("Carb"), 1);
    EXPECT_EQ(PrefStore::GetInt("Car1yellowunlocked"), 0);
    EXPECT_EQ(PrefStore::GetInt(keys::OnceCollided), 1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(blue->activeSelf());
    EXPECT_FALSE(yellow->activeSelf());
    EXPECT_FALSE(suv->activeSelf());
    EXPECT_TRUE(vintage->activeSelf());  // left as it was
    EXPECT_FALSE(ui->activeSelf());
    const float z = CarZ();
    // Frames go on being stepped while the time scale is zero, so an unchanged z shows that the
    // pause holds the car and not that nothing ran.
    Steps(50);
    EXPECT_FLOAT_EQ(CarZ(), z);  // paused

    prize->crossbtn();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(ui->activeSelf());
    // Back through the prize within 5 s of closing: nothing.
    ASSERT_TRUE(DriveToZ(10, -12));
    // The volume at z 20 is crossed twice here, once backwards and once forwards, and neither
    // crossing may open the panel.
    ASSERT_TRUE(DriveToZ(30));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    body->SetVelocity(Vec3(0));
    // The guard is released by a delay that began at the closing of the panel. The drive has used
    // up part of it, so five more seconds are sure to cover the rest.
    rt->StepSeconds(5);
    EXPECT_EQ(PrefStore::GetInt(keys::OnceCollided), 0);
}

TEST_F(CarPrize, AValueOutsideTheFourOpensNothingButArmsTheGuard) {
    // SetUp has already stepped the world with the value 2, so this test also relies on the value
    // being read when the car enters, not at start-up.
    prize->carvalue = 5;
    ASSERT_TRUE(DriveToZ(30));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::OnceCollided), 1);
}

class OpponentSearch : public test::TestWorld {
protected:
    alloponents* a = nullptr;
    std::vector<GameObject*> cards;
    GameObject *v, *s, *vs, *countdown, *searching, *sound, *music;
    void SetUp() override {
        TestWorld::SetUp();
        // At 50 frames a second a frame lasts 0.02 s, so the 0.2 s waits around each deadline are
        // ten frames long.
        rt->SetTargetFrameRate(50);
        GameObject* root = Make("Search");
        a = root->AddComponent<alloponents>();
        auto hidden = [&](const char* n) {
            GameObject* g = Make(n, root);
            g->SetActive(false);
            return g;
        };
        v = hidden("V");
        s = hidden("S");
        vs = hidden("VS");
        countdown = hidden("ThreeTwoOne");
        searching = Make("Searching", root);
        sound = Make("Sound", root);
        music = Make("Music", root);
        a->dots = Make("Dots", root)->AddComponent<Animation>();
        // The cards start active, which is why all seven count as shown until the search settles
        // on one.
        for (int i = 0; i < 7; ++i) {
            cards.push_back(Make("Card" + std::to_string(i), root));
            a->alloponentsarray.push_back(cards.back());
        }
        a->v = v;
        a->s = s;
        a->vs = vs;
        a->sound = sound;
        a->music = music;
        a->threetwoonecanvas = countdown;
        a->seacrhingforopponentcanvas = searching;
    }
    int Shown() const {
        int n = 0;
        for (auto* c : cards) n += c->activeSelf();
        return n;
    }
};

TEST_F(OpponentSearch, OneCardComesUpAtFiveSecondsThenVsAndTheCountdownAtEightAndAHalf) {
    // The waits add up to 4.9, 5.1, 6.1, 8.4 and 8.6 s, so the deadlines at 5 and 8.5 s are each
    // checked just before and just after.
    rt->StepSeconds(4.9f);
    EXPECT_EQ(Shown(), 7);
    EXPECT_TRUE(a->dots->enabled());
    rt->StepSeconds(0.2f);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(a->dots->enabled());
    EXPECT_TRUE(v->activeSelf() && s->activeSelf());
    EXPECT_FALSE(vs->activeSelf());
    rt->StepSeconds(1);
    EXPECT_TRUE(vs->activeSelf());
    rt->StepSeconds(2.3f);
    EXPECT_FALSE(countdown->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_FALSE(searching->activeSelf());
    EXPECT_FALSE(sound->activeSelf());
    EXPECT_FALSE(music->activeSelf());
}

TEST_F(OpponentSearch, TheSeventhCardIsNeverPickedAndEveryOtherIs) {
    std::vector<int> seen(7, 0);
    // A fixed seed makes the draws the same on every run, so the count limits below cannot fail by
    // chance.
    Random::InitState(12345);
    for (int i = 0; i < 600; ++i) {
        // Called directly with no frames stepped between, so each draw must itself bring back a
        // card hidden by the draw before it and hide the rest.
        a->randomselectopponent();
        ASSERT_EQ(Shown(), 1);
        ++seen[static_cast<size_t>(a->shownCard)];
        ASSERT_TRUE(cards[static_cast<size_t>(a->shownCard)]->activeSelf());
    }
    EXPECT_EQ(seen[6], 0);
    // 600 draws over six cards average 100 each; 60 leaves room for uneven draws yet catches a
    // card that is picked too rarely.
    for (int i = 0; i < 6; ++i) EXPECT_GT(seen[static_cast<size_t>(i)], 60) << i;
}

}  // namespace
}  // namespace st
