/*
 * Tests the saved music and effects switches, the one-shot effects with their pitch, and the start
 * of a music track. Build wires a SoundManager to new objects and then wakes it; the tests call
 * its methods and read back object states, the source's pitch and voice count, and the preference
 * store. Saved values outlast a scene change inside a test, so building again after NewScene shows
 * what a later scene makes of them.
 */
#include <gtest/gtest.h>

#include "audio_env/MusicManager.h"
#include "audio_env/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// 4800 mono samples at 48000 a second last 0.1 s. The tests that count voices do not step the
// world, so no clip runs out before it is counted.
ClipPtr Click(const std::string& name) {
    return AudioClip::FromSamples(name, std::vector<float>(4800, 0.1f), 1, 48000);
}

// A menu-like set-up: music and effect carriers, switch graphics, an effect source under "sound".
class Sounds : public test::TestWorld {
protected:
    // Build overwrites these pointers, so after a second call they refer to the new scene's
    // objects.
    GameObject *music = nullptr, *sound = nullptr, *musicOn = nullptr, *musicOff = nullptr, *soundOn = nullptr,
               *soundOff = nullptr;
    AudioSource* source = nullptr;
    SoundManager* Build() {
        GameObject* holder = Make("SoundManager");
        holder->SetActive(false);  // wire it up before it wakes
        music = Make("Music");
        sound = Make("Sound");
        musicOn = Make("MusicOn");
        musicOff = Make("MusicOff");
        soundOn = Make("SoundOn");
        soundOff = Make("SoundOff");
        source = Make("Effects", sound)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        auto* m = holder->AddComponent<SoundManager>();
        m->music = music;
        m->sound = sound;
        m->musicOnSwitch = musicOn;
        m->musicOffSwitch = musicOff;
        m->soundOnSwitch = soundOn;
        m->soundOffSwitch = soundOff;
        m->mainAudioSource = source;
        // Eleven clips make 0 to 10 the valid indices: 7 plays, 42 is outside.
        for (int i = 0; i < 11; ++i) m->audioClips.push_back(Click("fx" + std::to_string(i)));
        holder->SetActive(true);
        return m;
    }
};

TEST_F(Sounds, FirstStartTurnsBothOnAndSavesThem) {
    SoundManager* m = Build();
    EXPECT_EQ(SoundManager::instance.get(), m);
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(musicOn->activeSelf());
    EXPECT_FALSE(musicOff->activeSelf());
    EXPECT_TRUE(soundOn->activeSelf());
    // The default of -1 tells a saved 1 from a key that was not written.
    EXPECT_EQ(PrefStore::GetInt(keys::Music, -1), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::Sound, -1), 1);
}

TEST_F(Sounds, SavedTogglesCarryIntoTheNextSceneAndOtherValuesChangeNothing) {
    SoundManager* m = Build();
    m->SetMusic(0);
    m->SetSound(2);  // ignored
    EXPECT_TRUE(sound->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::Sound), 1);
    rt->NewScene("next");
    // This second manager finds 0 stored for the music and has to show the off graphic from the
    // start.
    Build();
    EXPECT_FALSE(music->activeSelf());
    EXPECT_TRUE(musicOff->activeSelf());
    EXPECT_FALSE(musicOn->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::Music), 0);

    PrefStore::SetInt(keys::Sound, 5);  // a stored value that is no toggle leaves the scene as built
    rt->NewScene("third");
    Build();
    EXPECT_TRUE(sound->activeSelf());
    // Make leaves both switch graphics active, and handling a 0 or 1 would hide one of them. The
    // off graphic still showing beside an active sound object means that 5 was applied as neither.
    EXPECT_TRUE(soundOff->activeSelf());
}

TEST_F(Sounds, CoinPitchClimbsByStepsAndOtherPlaysReset) {
    SoundManager* m = Build();
    for (float expect : {1.05f, 1.10f, 1.15f, 1.20f}) {
        m->PlayCoinCollectingSoundRandomPitch();
        EXPECT_NEAR(source->pitch(), expect, 1e-5f);
    }
    EXPECT_EQ(source->voices(), 4);  // one-shots overlap
    m->PlaySoundIndex(7);
    EXPECT_EQ(source->pitch(), 1.0f);
    m->PlaySoundIndex(42);  // out of the list: nothing plays, but the pitch is back at 1
    // Four coins and clip 7 make five voices; index 42 adds none.
    EXPECT_EQ(source->voices(), 5);
}

TEST_F(Sounds, EffectsOffSilencesTheOneShots) {
    SoundManager* m = Build();
    m->PlayGoSound();
    EXPECT_EQ(source->voices(), 1);
    // Switching off has to stop the voice already playing as well as keep later calls from
    // starting one.
    m->SetSound(0);
    EXPECT_EQ(source->voices(), 0);
    m->PlayThreeSound();
    EXPECT_EQ(source->voices(), 0);
}

TEST_F(Sounds, MusicManagerStartsOneOfItsTracks) {
    GameObject* go = Make("Music");
    go->SetActive(false);
    auto* player = go->AddComponent<AudioSource>();
    // With playOnAwake off, a playing source at the end can only have been started by the
    // MusicManager.
    player->playOnAwake = false;
    auto* mm = go->AddComponent<MusicManager>();
    mm->MusicPlayer = player;
    mm->Music = {Click("a"), Click("b"), Click("c")};
    go->SetActive(true);
    rt->Step();
    ASSERT_TRUE(player->clip);
    EXPECT_TRUE(player->isPlaying());
    // Which track is picked is left open; it only has to come from the list.
    EXPECT_NE(std::find(mm->Music.begin(), mm->Music.end(), player->clip), mm->Music.end());
}

}  // namespace
}  // namespace st
