#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace st {

// Names a sound source inside the mixer: slot index plus generation, so a handle kept after
// DestroySource fails quietly instead of steering someone else's source.
struct AudioSourceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live source
    bool Valid() const { return generation != 0; }
    bool operator==(const AudioSourceId&) const = default;
};

// What a source's sound is, for the player's volume of each kind: music or effects (the
// default). Every bus has its own level on top of the master volume.
enum class AudioBus : uint8_t { Effects, Music, Count };

// Mixes a fixed pool of voices into interleaved float stereo at the device rate.
//
// Voices belong to sources. A source has one main voice (Play restarts it; it may loop) and any
// number of overlapping one-shots, and carries the live settings of all of them: volume,
// pitch, loop (main voice only), mute (keeps playing silently) and pause (holds position).
// Pitch resamples: 1.05 plays 5% faster and higher. Mono clips go to both channels.
//
// Threads: the game thread calls everything but Mix; the audio thread calls Mix. One short
// mutex guards the voices; Mix holds it for one buffer and never allocates. Clips are only
// ever released on the game thread (an ended voice keeps its clip until its slot is reused
// or ReleaseFinished runs), so the audio thread never frees memory either.
//
// Output samples are the plain sum of the voices; they are not clipped here (outputs clamp).
class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr float kMaxPitch = 16.0f;

    explicit AudioMixer(int sampleRate = kDefaultSampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // ---- sources (game thread). Calls with a stale or empty id do nothing and read as defaults.
    AudioSourceId CreateSource();
    void DestroySource(AudioSourceId id);  // stops its voices
    bool IsValid(AudioSourceId id) const;

    // Restarts the source's main voice on `clip` from its start (null: just stops it).
    void Play(AudioSourceId id, ClipPtr clip);
    // Adds a voice that overlaps whatever the source already plays; never loops.
    void PlayOneShot(AudioSourceId id, ClipPtr clip, float volumeScale = 1.0f);
    // Stops the main voice and every one-shot of the source.
    void Stop(AudioSourceId id);

    void SetVolume(AudioSourceId id, float volume);  // clamped to 0..1
    void SetPitch(AudioSourceId id, float pitch);    // clamped to 0..kMaxPitch; 0 holds still
    void SetLoop(AudioSourceId id, bool loop);
    void SetMute(AudioSourceId id, bool mute);
    void SetPaused(AudioSourceId id, bool paused);
    void SetBus(AudioSourceId id, AudioBus bus);
    float Volume(AudioSourceId id) const;
    float Pitch(AudioSourceId id) const;
    bool Loop(AudioSourceId id) const;
    bool Muted(AudioSourceId id) const;
    bool Paused(AudioSourceId id) const;
    AudioBus Bus(AudioSourceId id) const;

    bool IsPlaying(AudioSourceId id) const;  // the main voice runs (muted counts, paused not)
    int VoiceCount(AudioSourceId id) const;  // main voice plus one-shots still sounding
    double Time(AudioSourceId id) const;     // seconds into the main voice's clip, 0 if none

    // ---- mixer-wide (game thread)
    void SetMasterVolume(float volume);  // clamped to >= 0
    float MasterVolume() const;
    void SetBusVolume(AudioBus bus, float volume);  // clamped to 0..1
    float BusVolume(AudioBus bus) const;
    void StopAll();
    int ActiveVoices() const;
    void ReleaseFinished();  // drops the clips held by ended voices

    // ---- audio thread: writes frames * 2 floats (left, right, left, ...).
    void Mix(float* out, size_t frames);
    uint64_t FramesMixed() const;

private:
    struct Voice {
        ClipPtr clip;
        uint64_t position = 0;  // in clip frames, 32.32 fixed point
        uint64_t serial = 0;  // start order; also tells a reused slot from the voice it held
        float volumeScale = 1;
        float sourceVolume = 1;
        float pitch = 1;
        uint32_t source = 0;  // source slot index
        bool active = false;
        bool oneShot = false;
        bool loop = false;
        bool muted = false;
        bool paused = false;
    };
    struct Source {
        uint32_t generation = 0;
        bool alive = false;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool muted = false;
        bool paused = false;
        AudioBus bus = AudioBus::Effects;
        int mainVoice = -1;
        uint64_t mainSerial = 0;
    };

    Source* Find(AudioSourceId id);
    const Source* Find(AudioSourceId id) const;
    const Voice* MainVoice(const Source& s) const;
    int StartVoice(uint32_t sourceIndex, const Source& s, ClipPtr clip, bool oneShot, float scale,
                   ClipPtr& released);
    template <typename F>
    void ForEachVoiceOf(uint32_t sourceIndex, F&& f);
    void MixVoice(Voice& v, float* mono, float* stereo, size_t frames, float master);

    const int sampleRate_;
    mutable std::mutex mutex_;
    static constexpr size_t kBlockFrames = 512;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<float, kBlockFrames> monoBus_{};
    std::vector<Source> sources_;
    std::vector<uint32_t> freeSources_;
    uint64_t nextSerial_ = 1;
    float master_ = 1;
    std::array<float, static_cast<size_t>(AudioBus::Count)> bus_{1.0f, 1.0f};
    uint64_t framesMixed_ = 0;
};

}  // namespace st
