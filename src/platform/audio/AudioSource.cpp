/*
 * Connects a scene component to a source in the mixer, and loads and saves clip fields as paths.
 * The component keeps its own settings, so they can be set before any mixer source exists. Source
 * creates that source on the first play and hands it the stored values; after that, setters store
 * a value and forward it while the id is live. Without an AudioSystem, settings are still stored
 * but nothing plays.
 */
#include "platform/audio/AudioSource.h"

#include "platform/data/FieldCodec.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    t.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    t.Property("bus", &AudioSource::bus, &AudioSource::SetBus);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

// The old clip is dropped first, so null means no clip and a failed read leaves the field empty. A
// wrong type, an absent audio system or a clip that does not load throws FieldError.
void FieldCodec<ClipPtr>::Read(ClipPtr& m, const nlohmann::json& v, LoadContext&) {
    m.reset();
    if (v.is_null()) return;
    if (!v.is_string()) throw FieldError("expected an audio file path, got " + codec::Describe(v));
    AudioSystem* audio = AudioSystem::Get();
    if (!audio) throw FieldError("no audio system to load \"" + v.get<std::string>() + "\"");
    m = audio->clips().Get(v.get<std::string>());
    if (!m) throw FieldError("cannot load the audio clip \"" + v.get<std::string>() + "\"");
}

nlohmann::json FieldCodec<ClipPtr>::Write(const ClipPtr& m) {
    if (!m) return nullptr;
    return m->Name();
}

AudioSource::~AudioSource() {
    // The audio system may be gone by the time a component is destroyed, so it is looked up again
    // here.
    if (AudioSystem* a = AudioSystem::Get(); a && id_.Valid()) a->mixer().DestroySource(id_);
}

AudioSourceId AudioSource::Source() {
    AudioSystem* a = AudioSystem::Get();
    if (!a) return {};
    // Asks the mixer instead of testing for an empty id, so an id the mixer no longer accepts is
    // also replaced by a new source.
    if (!a->mixer().IsValid(id_)) {
        id_ = a->mixer().CreateSource();
        a->mixer().SetVolume(id_, volume_);
        a->mixer().SetPitch(id_, pitch_);
        a->mixer().SetLoop(id_, loop);
        a->mixer().SetMute(id_, mute);
        a->mixer().SetBus(id_, bus_);
    }
    return id_;
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* a = AudioSystem::Get(); a && a->mixer().IsValid(id_)) a->mixer().SetVolume(id_, volume_);
}

void AudioSource::SetPitch(float p) {
    // The source keeps the value it was given; the mixer clamps what it can play.
    pitch_ = p;
    if (AudioSystem* a = AudioSystem::Get(); a && a->mixer().IsValid(id_)) a->mixer().SetPitch(id_, pitch_);
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    if (AudioSystem* a = AudioSystem::Get(); a && a->mixer().IsValid(id_)) a->mixer().SetLoop(id_, on);
}

void AudioSource::SetMute(bool on) {
    mute = on;
    if (AudioSystem* a = AudioSystem::Get(); a && a->mixer().IsValid(id_)) a->mixer().SetMute(id_, on);
}

void AudioSource::SetBus(AudioBus b) {
    bus_ = b;
    if (AudioSystem* a = AudioSystem::Get(); a && a->mixer().IsValid(id_)) a->mixer().SetBus(id_, b);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;  // silent under an inactive object
    AudioSystem* a = AudioSystem::Get();
    if (!a || !clip) return;
    AudioSourceId id = Source();
    // loop is a public field that may have changed without SetLoop, so it is sent again. This
    // comes before Play because a voice copies its settings when it starts.
    a->mixer().SetLoop(id, loop);
    a->mixer().SetPitch(id, pitch_);
    a->mixer().Play(id, clip);
}

void AudioSource::Stop() {
    if (AudioSystem* a = AudioSystem::Get(); a && a->mixer().IsValid(id_)) a->mixer().Stop(id_);
}

void AudioSource::PlayOneShot(const ClipPtr& c, float volumeScale) {
    if (!isActiveAndEnabled() || !c) return;
    AudioSystem* a = AudioSystem::Get();
    if (!a) return;
    AudioSourceId id = Source();
    // Pitch belongs to the source, so this also reaches voices that are already sounding.
    a->mixer().SetPitch(id, pitch_);
    a->mixer().PlayOneShot(id, c, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = AudioSystem::Get();
    return a && a->mixer().IsValid(id_) && a->mixer().IsPlaying(id_);
}

int AudioSource::voices() const {
    AudioSystem* a = AudioSystem::Get();
    return a && a->mixer().IsValid(id_) ? a->mixer().VoiceCount(id_) : 0;
}

void AudioSource::OnEnable() {
    // Since OnDisable stops the voices, enabling again starts the clip from its beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(ClipPtr)
}  // namespace st
