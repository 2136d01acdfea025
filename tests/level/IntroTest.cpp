/*
 * Tests the ways a level can begin: the three-two-one-go countdown with the level controller, and
 * two scripted cutscenes. Each fixture wires its components while their holder is inactive and
 * then activates it, so the scripts wake with their references in place. The tests step time to
 * just before and just after a scheduled change and check which objects are shown. Sounds are
 * counted through the reference counts of their clips, and the preference store decides whether
 * the short cutscene runs as a race.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "audio_env/SoundManager.h"
#include "level/LevelManager.h"
#include "level/StartUpCamera.h"
#include "level/firstmodestartcutscene.h"
#include "level/startanimationnewmode.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// A gameplay scene cut down to what an intro touches: the level controller with its driving
// camera, controls, black fade and HUD, the sound manager (one long clip per effect, so a
// played effect is still held by its voice when the test looks), and the countdown.
class Intro : public test::TestWorld {
protected:
    LevelManager* lm = nullptr;
    SoundManager* sm = nullptr;
    StartUpCamera* countdown = nullptr;
    Image* black = nullptr;
    GameObject *drivingCamera = nullptr, *drivingCanvas = nullptr, *panel = nullptr;
    RectTransform *three = nullptr, *two = nullptr, *one = nullptr, *go = nullptr;
    Text* goText = nullptr;
    // The test's own reference to each clip, one of the two that Played subtracts.
    std::vector<ClipPtr> clips;

    // `withCountdown` false: a scene without a StartUpCamera.
    void Build(bool withCountdown = true) {
        PrefStore::SetInt(keys::Mode, 1);
        GameObject* managers = Make("Managers");
        // Off until everything is wired, so that the level controller and sound manager do not
        // start with empty references.
        managers->SetActive(false);
        drivingCamera = Make("DrivingCamera");
        drivingCanvas = Make("DrivingCanvas");
        GameObject* canvas = Make("Canvas");
        black = Make("Black", canvas)->AddComponent<Image>();
        GameObject* source = Make("Effects");
        auto* effects = source->AddComponent<AudioSource>();
        effects->playOnAwake = false;
        sm = managers->AddComponent<SoundManager>();
        sm->mainAudioSource = effects;
        // Thirty seconds per clip outlasts the stepping in these tests, so a voice does not let go
        // of its clip before it is counted.
        for (int i = 0; i < 11; ++i) {
            clips.push_back(AudioClip::FromSamples("fx" + std::to_string(i), std::vector<float>(48000 * 30, 0.1f), 1,
                                                   48000));
            // The same clip is shared, not copied. Its count is therefore 2 at rest, one here and
            // one in clips, and each voice playing it adds one: a count of 4 means played twice.
            sm->audioClips.push_back(clips.back());
        }
        lm = managers->AddComponent<LevelManager>();
        lm->DrivingCamera = drivingCamera;
        lm->DrivingCanvas = drivingCanvas;
        lm->blackFade = black;
        if (withCountdown) {
            panel = Make("StartCountDownPanel", canvas);
            auto image = [&](const char* name, Vec2 at) {
                auto* r = Make(name, panel)->AddComponent<RectTransform>();
                r->anchoredPosition = at;
                return r;
            };
            // The three numbers wait below the centre and fly in, while the go graphic already
            // stands in the middle and only grows and fades.
            three = image("Three", {0, -900});
            two = image("Two", {0, -900});
            one = image("One", {0, -900});
            go = image("Go", {0, 0});
            goText = Make("Label", &go->gameObject())->AddComponent<Text>();
            // Created while the managers are still off, so the countdown exists when the level
            // controller starts up and plays the go step.
            countdown = Make("StartCamera")->AddComponent<StartUpCamera>();
            countdown->threeImage = three;
            countdown->twoImage = two;
            countdown->oneImage = one;
            countdown->goImage = go;
            countdown->StartCountDownPanel = panel;
        }
        managers->SetActive(true);
        rt->Step();  // wake and start-up
    }
    // Times each effect has been played (its voices still hold the clip).
    int Played(int effect) const { return static_cast<int>(clips[static_cast<size_t>(effect)].use_count()) - 2; }
    // Undoes what a finished go step leaves behind, scale 2, alpha 0 and a hidden panel, so that
    // the next one is measured from a fresh start.
    void ResetGo() {
        go->transform().SetLocalScale(Vec3(1));
        goText->color.a = 1;
        panel->SetActive(true);
    }
};

TEST_F(Intro, EachCountdownNumberPlaysItsSoundAndFliesThroughTheScreen) {
    Build();
    // One countdown number: the call that starts it, the index of its sound, and the place where
    // its image must end up.
    struct Step {
        void (*step)(StartUpCamera&);
        int effect;
        Vec2 exit;
    };
    // Three leaves to the left, two to the right and one upwards. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    const Step steps[] = {{[](StartUpCamera& c) { c.PlaySoundThree(); }, 1, {-1000, 0}},
                          {[](StartUpCamera& c) { c.PlaySoundTwo(); }, 2, {1000, 0}},
                          {[](StartUpCamera& c) { c.PlaySoundOne(); }, 3, {0, 800}}};
    RectTransform* images[] = {three, two, one};
    for (int i = 0; i < 3; ++i) {
        const Step& s = steps[i];
        RectTransform* img = images[i];
        s.step(*countdown);
        EXPECT_EQ(Played(s.effect), 1) << i;
        rt->StepSeconds(0.25f);
        EXPECT_GT(img->anchoredPosition.y, -900) << i;  // on its way in
        // 0.49 s in all, just short of the middle of the flight, hence the tolerance of 2 units.
        rt->StepSeconds(0.24f);
        EXPECT_NEAR(glm::length(img->anchoredPosition), 0, 2) << i;  // through the centre at 0.5 s
        // Brings the total to 1.01 s, just past the end of the flight, so the exit position must
        // be met closely.
        rt->StepSeconds(0.52f);
        EXPECT_NEAR(img->anchoredPosition.x, s.exit.x, 1e-3f) << i;
        EXPECT_NEAR(img->anchoredPosition.y, s.exit.y, 1e-3f) << i;
        if (i < 2) {
            EXPECT_EQ(Played(steps[i + 1].effect), 0) << i;  // the next one waits for its step
        }
    }
    EXPECT_EQ(Played(4), 1);  // only the start-up's go step
}

TEST_F(Intro, TheGoStepSwellsAndFadesTheGoGraphicThenHidesThePanel) {
    Build();
    // The level controller's start-up already played it once.
    EXPECT_EQ(Played(4), 1);
    rt->StepSeconds(0.6f);
    EXPECT_FALSE(panel->activeSelf());

    ResetGo();
    countdown->PlayGoSound();
    EXPECT_EQ(Played(4), 2);
    // The two steps, 0.45 s and then 0.06 s, sit on either side of the fade's end at 0.5 s.
    rt->StepSeconds(0.45f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_GT(go->transform().localScale().x, 1.5f);
    EXPECT_GT(goText->color.a, 0);
    rt->StepSeconds(0.06f);
    EXPECT_FALSE(panel->activeSelf());  // when the fade ends, 0.5 s
    EXPECT_EQ(go->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(goText->color.a, 0);
}

TEST_F(Intro, CountdownStartGameFadesTheBlackAndStartsPlayWithTheTimeScaleBackToOne) {
    Build();
    // Lets the level start by itself first, so that its own start-up cannot mix with the StartGame
    // call tested below.
    rt->StepSeconds(3);
    ASSERT_TRUE(lm->isGameStarted);
    // As if an intro were running fast-forwarded, with the driving view off and the screen black.
    lm->SkipCutScene();
    drivingCamera->SetActive(false);
    drivingCanvas->SetActive(false);
    black->color.a = 1;
    ResetGo();
    countdown->StartGame();
    // Still only the start-up's go step: StartGame waits for the fades before it starts play.
    EXPECT_EQ(Played(4), 1);
    rt->Step();  // 100 x one frame: past both 0.125 s fades
    EXPECT_EQ(black->color.a, 0);
    EXPECT_TRUE(drivingCamera->activeSelf());
    EXPECT_TRUE(drivingCanvas->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);  // the level controller's StartGame reset it
    EXPECT_EQ(Played(4), 2);          // and played the go step again
    rt->StepSeconds(0.6f);
    EXPECT_FALSE(panel->activeSelf());

    // DOFade: two fades one after the other, only the black changes.
    black->color.a = 1;
    countdown->DOFade();
    // 0.1 s lies inside the first 0.125 s fade. The next step reaches 0.3 s, after both have ended
    // at 0.25 s. The go count staying at 2 shows that DOFade alone does not start play.
    rt->StepSeconds(0.1f);
    EXPECT_GT(black->color.a, 0);
    rt->StepSeconds(0.2f);
    EXPECT_EQ(black->color.a, 0);
    EXPECT_EQ(Played(4), 2);
}

// The countdown is optional: the level controller must get past a missing one in silence and still
// start the game.
TEST_F(Intro, WithoutACountdownStartUpPlaysNoGoStep) {
    Build(false);
    EXPECT_EQ(Played(4), 0);
    EXPECT_EQ(StartUpCamera::instance.get(), nullptr);
    rt->StepSeconds(2.1f);
    EXPECT_TRUE(lm->isGameStarted);
}

TEST_F(Intro, CountdownWithoutItsGraphicsStillPlaysItsSoundsAndSaysWhatIsMissing) {
    Build();
    // Cleared after start-up, so the missing references are met by the calls below and not while
    // waking.
    countdown->threeImage = nullptr;
    countdown->goImage = nullptr;
    countdown->PlaySoundThree();
    EXPECT_EQ(Played(1), 1);
    EXPECT_TRUE(Log::Contains("StartUpCamera on \"StartCamera\": threeImage is not set"));
    countdown->PlayGoSound();
    // Without a go graphic there is no fade to wait for, so the panel is hidden with no time
    // stepped.
    EXPECT_FALSE(panel->activeSelf());
}

// The intro objects, all shown at first unless named in `hidden`.
class Cutscene : public test::TestWorld {
protected:
    // The intro's objects under the names of the fields they are assigned to, which are also the
    // names used in the state lists.
    std::map<std::string, GameObject*> o;
    std::vector<GameObject*> aiTriggers;

    // Makes the objects beside the holder and not under it, so their own flags can be checked even
    // after the holder is switched off. Names in `hidden` must also be in `names`, or the lookup
    // would yield a null object.
    GameObject* Holder(const std::vector<std::string>& names, const std::vector<std::string>& hidden) {
        GameObject* holder = Make("Intro");
        holder->SetActive(false);
        for (const auto& n : names) o[n] = Make(n);
        for (const auto& n : hidden) o[n]->SetActive(false);
        return holder;
    }
    // "name" shown, "-name" hidden; every listed object is checked.
    void Expect(const std::vector<std::string>& states, const std::string& when) {
        for (const auto& s : states) {
            const bool shown = s[0] != '-';
            const std::string name = shown ? s : s.substr(1);
            // Checked first because operator[] would insert a null pointer for a misspelt name,
            // and the next line would dereference it.
            ASSERT_TRUE(o.count(name)) << name;
            EXPECT_EQ(o[name]->activeSelf(), shown) << name << " at " << when;
        }
    }
    // Builds the short intro with the two canvases shown and the other listed objects hidden, so
    // that hiding the canvases has to be the intro's own doing.
    firstmodestartcutscene* Short(int triggers) {
        GameObject* holder = Holder({"sound", "music", "camera1", "camera2", "camera3", "camera4", "canvas1",
                                     "canvas2", "one", "two", "three", "GO"},
                                    {"sound", "music", "camera1", "camera2", "camera3", "camera4", "one", "two",
                                     "three", "GO"});
        auto* c = holder->AddComponent<firstmodestartcutscene>();
        c->sound = o["sound"];
        c->music = o["music"];
        c->camera1 = o["camera1"];
        c->camera2 = o["camera2"];
        c->camera3 = o["camera3"];
        c->camera4 = o["camera4"];
        c->canvas1 = o["canvas1"];
        c->canvas2 = o["canvas2"];
        c->one = o["one"];
        c->two = o["two"];
        c->three = o["three"];
        c->GO = o["GO"];
        for (int i = 0; i < triggers; ++i) {
            aiTriggers.push_back(Make("AiStart" + std::to_string(i)));
            // Triggers start hidden, so those active later are the ones the intro released.
            aiTriggers.back()->SetActive(false);
            c->aicartrigger.push_back(aiTriggers.back());
        }
        // Activation sets the cutscene going, so it comes after the last assignment.
        holder->SetActive(true);
        return c;
    }
    // Builds the long intro. The player camera and canvases start shown and the tutorial panel
    // hidden, so the first and last moments of the timeline both have something to change.
    startanimationnewmode* Long() {
        GameObject* holder =
            Holder({"camera1", "camera2", "camera3", "camera4", "carlifternonanim", "carlifteranim", "carmechanic",
                    "canvas1", "canvas2", "pannel", "playercamera", "tempaudiolistner", "garage", "panneltuto"},
                   {"camera1", "camera2", "camera3", "camera4", "carlifteranim", "panneltuto"});
        auto* c = holder->AddComponent<startanimationnewmode>();
        c->camera1 = o["camera1"];
        c->camera2 = o["camera2"];
        c->camera3 = o["camera3"];
        c->camera4 = o["camera4"];
        c->carlifternonanim = o["carlifternonanim"];
        c->carlifteranim = o["carlifteranim"];
        c->carmechanic = o["carmechanic"];
        c->canvas1 = o["canvas1"];
        c->canvas2 = o["canvas2"];
        c->pannel = o["pannel"];
        c->playercamera = o["playercamera"];
        c->tempaudiolistner = o["tempaudiolistner"];
        c->garage = o["garage"];
        c->panneltuto = o["panneltuto"];
        holder->SetActive(true);
        return c;
    }
    int ActiveTriggers() const {
        int n = 0;
        // Adds each flag as 0 or 1.
        for (auto* t : aiTriggers) n += t->activeSelf();
        return n;
    }
};

struct Moment {
    float at;  // seconds of scaled time since the cutscene's first frame
    std::vector<std::string> states;
};

TEST_F(Cutscene, ShortIntroTimeline) {
    auto* c = Short(10);
    // Moments come in pairs around most changes: camera1 still shows at 1.1 s and has given way to
    // camera2 at 1.3 s.
    const Moment timeline[] = {
        {0.1f, {"-canvas1", "-canvas2", "camera1", "one", "-camera2", "-two"}},
        {1.1f, {"camera1", "one", "-camera2"}},
        {1.3f, {"camera2", "two", "-camera1", "-one", "-camera3"}},
        {2.5f, {"camera3", "three", "-camera2", "-two"}},
        {3.5f, {"camera3", "-camera4", "-GO", "-canvas1"}},
        {3.7f, {"-camera3", "-three", "camera4", "canvas1", "canvas2", "GO"}},
        {4.7f, {"GO"}},
        {4.9f, {"-GO", "camera4", "-music", "-sound"}},
    };
    // Moments are absolute but stepping is relative, so they must be listed in rising order: from
    // 1.1 to 1.3 the loop steps 0.2 s.
    float now = 0;
    for (const auto& m : timeline) {
        rt->StepSeconds(m.at - now);
        now = m.at;
        Expect(m.states, std::to_string(m.at) + " s");
        // The cutscene's object goes at 3.6 s, but its last step still runs.
        EXPECT_EQ(c->gameObject().activeSelf(), m.at < 3.6f) << m.at;
    }
    // Outside the race the AI triggers, music and sound are left alone.
    EXPECT_EQ(ActiveTriggers(), 0);
    // Runs on past the last moment to show that the end state holds.
    rt->StepSeconds(5);
    Expect({"-music", "-sound", "camera4", "-GO"}, "the end");
}

TEST_F(Cutscene, ShortIntroInTheRaceReleasesTheAiAndTurnsTheSoundOn) {
    // Stored before the cutscene is built, so that it runs as a race from its first frame.
    PrefStore::SetInt(keys::LevelsMode, 3);
    // Two triggers more than the race uses: exactly the first ten must be released, leaving the
    // last two off.
    Short(12);
    rt->StepSeconds(3.5f);
    EXPECT_EQ(ActiveTriggers(), 0);
    rt->StepSeconds(0.2f);
    EXPECT_EQ(ActiveTriggers(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(aiTriggers[static_cast<size_t>(i)]->activeSelf()) << i;
    Expect({"-music", "-sound"}, "3.7 s");
    rt->StepSeconds(1.2f);
    // Music and sound come on with the last step, later than the triggers, which were already
    // released at 3.7 s.
    Expect({"music", "sound", "-GO"}, "4.9 s");
}

TEST_F(Cutscene, ShortIntroInTheRaceWithTooFewAiTriggersReleasesThoseItHas) {
    PrefStore::SetInt(keys::LevelsMode, 3);
    Short(4);
    rt->StepSeconds(5);
    // A short list must not stop the intro: the four triggers are released, the shortage is logged
    // and the sound still comes on.
    EXPECT_EQ(ActiveTriggers(), 4);
    EXPECT_TRUE(Log::Contains("aicartrigger has 4 entries, the race needs 10"));
    Expect({"music", "sound"}, "5 s");
}

TEST_F(Cutscene, LongIntroTimelineEndsInTheScheduledOrder) {
    Long();
    // The checks at 6.9 and 7.1, 27.9 and 28.1, and 33.9 and 34.1 s enclose the big changes. At
    // the last one both car lifters end up hidden, though one had replaced the other at about 28
    // s.
    const Moment timeline[] = {
        {0.1f, {"-playercamera", "-canvas1", "-canvas2", "camera1", "carmechanic", "pannel", "garage"}},
        {6.9f, {"camera1", "-camera2"}},
        {7.1f, {"camera2", "-camera1"}},
        {13.1f, {"camera3", "-camera2"}},
        {27.9f, {"camera3", "-camera4", "carlifternonanim", "-carlifteranim"}},
        {28.1f, {"camera4", "-camera3", "carlifteranim", "-carlifternonanim"}},
        {33.9f, {"camera4", "carmechanic", "pannel", "-panneltuto", "-playercamera", "tempaudiolistner"}},
        {34.1f,
         {"-camera4", "-carlifteranim", "-carmechanic", "canvas1", "canvas2", "playercamera", "-tempaudiolistner",
          "-pannel", "-garage", "panneltuto", "-carlifternonanim"}},
    };
    float now = 0;
    for (const auto& m : timeline) {
        rt->StepSeconds(m.at - now);
        now = m.at;
        Expect(m.states, std::to_string(m.at) + " s");
    }
}

TEST_F(Cutscene, LongIntroAtTenTimesSpeedEndsAfterThreeAndAHalfSeconds) {
    Long();
    Time::SetTimeScale(10);
    // The end at about 34 s of game time comes after 3.4 s of real time at this speed, between the
    // two checks.
    rt->StepSeconds(3.38f);
    Expect({"camera4", "-panneltuto"}, "3.38 s real");
    rt->StepSeconds(0.04f);
    Expect({"-camera4", "panneltuto", "playercamera", "-garage"}, "3.42 s real");
    Time::SetTimeScale(1);
}

TEST_F(Cutscene, SkippingTheLongIntroEndsItAtOnceWithoutTheTutorial) {
    auto* c = Long();
    rt->StepSeconds(20);
    Expect({"camera3"}, "20 s");
    c->skipstarupanimation();
    // Differs from the natural end in three places: the garage and the animated lifter stay shown,
    // and the tutorial panel stays hidden.
    const std::vector<std::string> skipped = {"canvas1",       "canvas2",       "-carmechanic", "-camera1",
                                              "-camera2",      "-camera3",      "-camera4",     "carlifteranim",
                                              "-carlifternonanim", "-pannel",   "playercamera", "-tempaudiolistner",
                                              "garage",        "-panneltuto"};
    Expect(skipped, "the skip");
    // Steps still waiting must be cancelled, or they would switch the camera and panels again
    // after the skip.
    EXPECT_FALSE(c->IsInvoking("camera4on"));
    EXPECT_FALSE(c->IsInvoking("panneloff"));
    // Nothing of the timeline comes back later.
    rt->StepSeconds(20);
    // By now the changes due at about 28 and 34 s have passed without effect.
    Expect(skipped, "40 s");
}

}  // namespace
}  // namespace st
