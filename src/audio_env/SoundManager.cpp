/*
 * Plays effect clips through one shared source and keeps two saved toggles, music and sound. Awake
 * publishes the instance, puts the sources under the music carrier on the music bus, then applies
 * the saved values through the public setters. Each toggle changes its carrier, its two switch
 * graphics and its preference together, and MaySwitchOn reads the preferences back. The play
 * methods all end in PlayAtPitch.
 */
#include "audio_env/SoundManager.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

Ref<SoundManager> SoundManager::instance;

ST_COMPONENT(SoundManager) {
    t.Field("music", &SoundManager::music);
    t.Field("sound", &SoundManager::sound);
    t.Field("mainAudioSource", &SoundManager::mainAudioSource);
    t.Field("audioClips", &SoundManager::audioClips);
    t.Field("soundOffSwitch", &SoundManager::soundOffSwitch);
    t.Field("soundOnSwitch", &SoundManager::soundOnSwitch);
    t.Field("musicOffSwitch", &SoundManager::musicOffSwitch);
    t.Field("musicOnSwitch", &SoundManager::musicOnSwitch);
    t.Method("SetMusic", &SoundManager::SetMusic);
    t.Method("SetSound", &SoundManager::SetSound);
    t.Method("PlaySoundIndex", &SoundManager::PlaySoundIndex);
    t.Method("PlayCoinCollectingSound", &SoundManager::PlayCoinCollectingSound);
    t.Method("PlayCoinCollectingSoundRandomPitch", &SoundManager::PlayCoinCollectingSoundRandomPitch);
    t.Method("PlayThreeSound", &SoundManager::PlayThreeSound);
    t.Method("PlayTwoSound", &SoundManager::PlayTwoSound);
    t.Method("PlayOneSound", &SoundManager::PlayOneSound);
    t.Method("PlayGoSound", &SoundManager::PlayGoSound);
}

namespace {

// One toggle: the carrier object, its two switch graphics and its saved key.
void applyToggle(int i, const Ref<GameObject>& carrier, const Ref<GameObject>& offSwitch,
                 const Ref<GameObject>& onSwitch, std::string_view key) {
    // Only 0 and 1 are accepted: a 2 changes neither the objects nor the saved preference.
    if (i != 0 && i != 1) return;
    const bool on = i == 1;
    SetActive(carrier, on);
    SetActive(offSwitch, !on);
    SetActive(onSwitch, on);
    PrefStore::SetInt(key, i);
}
}  // namespace

void SoundManager::Awake() {
    instance = this;
    // What plays under the music carrier is music to the player's volume settings.
    if (GameObject* m = music.get())
        for (AudioSource* a : m->GetComponentsInChildren<AudioSource>(true)) a->SetBus(AudioBus::Music);
    // The setters save the value they are given, so loading also writes the default for a key that
    // had none.
    SetMusic(PrefStore::GetInt(keys::Music, keys::MusicDefault));
    SetSound(PrefStore::GetInt(keys::Sound, keys::SoundDefault));
}

// Compares the object itself with the two carriers. With no manager, a null carrier or an
// unrelated object there is no setting to respect, so the answer is yes.
bool SoundManager::MaySwitchOn(const GameObject* carrier) {
    const SoundManager* s = instance.get();
    if (!s || !carrier) return true;
    // Asks the preference, not whether the carrier is active, since the game may have switched it
    // off for its own reasons.
    if (carrier == s->music.get()) return PrefStore::GetInt(keys::Music, keys::MusicDefault) != 0;
    if (carrier == s->sound.get()) return PrefStore::GetInt(keys::Sound, keys::SoundDefault) != 0;
    return true;
}

void SoundManager::SetMusic(int i) { applyToggle(i, music, musicOffSwitch, musicOnSwitch, keys::Music); }
void SoundManager::SetSound(int i) { applyToggle(i, sound, soundOffSwitch, soundOnSwitch, keys::Sound); }

// The pitch is set before the index is checked, so an index outside the list plays nothing but
// still changes the source's pitch.
void SoundManager::PlayAtPitch(int index, float pitch) {
    AudioSource* src = mainAudioSource.get();
    if (!src) return;
    src->SetPitch(pitch);
    if (index < 0 || index >= static_cast<int>(audioClips.size())) return;
    src->PlayOneShot(audioClips[static_cast<size_t>(index)]);
}

void SoundManager::PlaySoundIndex(int i) { PlayAtPitch(i, 1.0f); }
void SoundManager::PlayCoinCollectingSound() { PlayAtPitch(SoundEffect::Coin, 1.0f); }
// Adds 0.05 to the source's present pitch on each call, so coins in a row climb: from 1.00 to
// 1.05, then 1.10. The other play methods pass 1.0, which starts the climb over.
void SoundManager::PlayCoinCollectingSoundRandomPitch() {
    const float current = mainAudioSource ? mainAudioSource->pitch() : 1.0f;
    PlayAtPitch(SoundEffect::Coin, current + 0.05f);
}
void SoundManager::PlayThreeSound() { PlayAtPitch(SoundEffect::CountdownThree, 1.0f); }
void SoundManager::PlayTwoSound() { PlayAtPitch(SoundEffect::CountdownTwo, 1.0f); }
void SoundManager::PlayOneSound() { PlayAtPitch(SoundEffect::CountdownOne, 1.0f); }
void SoundManager::PlayGoSound() { PlayAtPitch(SoundEffect::CountdownGo, 1.0f); }

}  // namespace st
