/*
 * Keeps a table of sources and a fixed pool of voices, and sums the running voices into stereo
 * floats. Find turns an id into a table entry; StartVoice claims a slot and copies the source's
 * settings into it. Volume, pitch, loop, mute and pause changes go to both the source and its
 * running voices, so mixing looks up the source just for its bus. Mix walks the voices block by
 * block, and Render resamples one voice and reports when it has run out. The private helpers take
 * no lock: they rely on the caller holding mutex_.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace st {
namespace {

float ClampVolume(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0
float ClampPitch(float p) { return p > 0 ? std::min(p, AudioMixer::kMaxPitch) : 0.0f; }

// Positions are 32.32 fixed point in clip frames: exact, so a loop never drifts and the
// frame count before a clip's end is known without testing every frame.
constexpr int kFracBits = 32;
// This is 2^-32, which turns the low 32 bits of a position into a fraction from 0 up to 1.
constexpr float kFracScale = 1.0f / 4294967296.0f;

// Adds `frames` frames of one voice to `out`: a mono bus for mono clips, interleaved stereo for
// stereo ones. Returns false once a non-looping voice has run out. The clip's guard frame makes
// d[i + 1] always valid.
template <int Channels>
bool Render(const float* d, size_t len, bool loop, uint64_t& position, uint64_t step, float gain,
            float* out, size_t frames) {
    const uint64_t end = static_cast<uint64_t>(len) << kFracBits;
    uint64_t pos = position;
    size_t f = 0;
    // Each pass covers one stretch, up to the clip's end or the end of the output. The count is a
    // division rounded up: with 10 units left and a step of 3 it is 4, reading at 0, 3, 6 and 9
    // and leaving pos at 12. The step must not be zero.
    while (f < frames) {
        if (pos >= end) {
            if (!loop) {
                position = pos;
                return false;
            }
            // The overshoot is kept, not reset to 0: a step that lands half a frame past the end
            // resumes at 0.5, so the loop keeps exact time.
            pos %= end;
        }
        // Frames left before the clip's end, so the inner loop needs no end test.
        const size_t n = static_cast<size_t>(std::min<uint64_t>((end - pos + step - 1) / step, frames - f));
        if (gain == 0.0f) {  // muted: keep time, skip the arithmetic
            pos += step * n;
        } else {
            float* o = out + Channels * f;
            for (size_t k = 0; k < n; ++k, o += Channels, pos += step) {
                // The high half is the frame index and the low half the blend towards the next
                // frame: position 1.5 gives i = 1 and t = 0.5, halfway between frames 1 and 2.
                const size_t i = static_cast<size_t>(pos >> kFracBits);
                const float t = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
                if constexpr (Channels == 1) {
                    o[0] += (d[i] + (d[i + 1] - d[i]) * t) * gain;
                } else {
                    // Samples are interleaved, so frame i starts at 2 * i and the same channel of
                    // the next frame lies two floats on.
                    const float* a = d + 2 * i;
                    o[0] += (a[0] + (a[2] - a[0]) * t) * gain;
                    o[1] += (a[1] + (a[3] - a[1]) * t) * gain;
                }
            }
        }
        f += n;
    }
    if (pos < end) {
        position = pos;
        return true;
    }
    // A looping voice is stored wrapped, so its saved position stays inside the clip for Time and
    // the next call.
    position = loop ? pos % end : pos;
    return loop;  // a voice that just ran out ends now, not on the next call
}

}  // namespace

// MixVoice divides by this rate, so zero or a negative value is replaced by the default.
AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

// ---- sources

AudioMixer::Source* AudioMixer::Find(AudioSourceId id) {
    if (id.generation == 0 || id.index >= sources_.size()) return nullptr;
    Source& s = sources_[id.index];
    // The alive test matters between DestroySource and the reuse of the slot: the generation
    // changes at reuse, so until then an old id still matches it.
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioMixer::Source* AudioMixer::Find(AudioSourceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

// The remembered slot may have ended or been given to another voice. If a source recorded serial
// 12 and its slot now holds serial 40, the serials differ and the source has no main voice.
const AudioMixer::Voice* AudioMixer::MainVoice(const Source& s) const {
    if (s.mainVoice < 0) return nullptr;
    const Voice& v = voices_[s.mainVoice];
    return v.active && v.serial == s.mainSerial ? &v : nullptr;
}

// Matches by slot index without the generation. That holds because DestroySource ends a source's
// voices before its index can be handed out again.
template <typename F>
void AudioMixer::ForEachVoiceOf(uint32_t sourceIndex, F&& f) {
    for (Voice& v : voices_)
        if (v.active && v.source == sourceIndex) f(v);
}

AudioSourceId AudioMixer::CreateSource() {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!freeSources_.empty()) {
        index = freeSources_.back();
        freeSources_.pop_back();
    } else {
        index = static_cast<uint32_t>(sources_.size());
        sources_.emplace_back();
    }
    // The reference is taken after emplace_back, which may move the whole table.
    Source& s = sources_[index];
    // The next generation is worked out before the reset below clears it. A new slot starts at 1,
    // and 0xFFFFFFFF wraps to 1 because 0 never names a live source.
    const uint32_t generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s = Source{};
    s.generation = generation;
    s.alive = true;
    return {index, generation};
}

void AudioMixer::DestroySource(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s) return;
    ForEachVoiceOf(id.index, [](Voice& v) { v.active = false; });
    // The entry stays in the table and just its index is recycled, so sources_ never shrinks and a
    // voice's source index stays in range.
    s->alive = false;
    freeSources_.push_back(id.index);
}

bool AudioMixer::IsValid(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

// Puts a clip into a voice slot and returns the slot. The clip that was there goes out through
// released. Settings are copied from the source here, so they must be set on it before the call.
int AudioMixer::StartVoice(uint32_t sourceIndex, const Source& s, ClipPtr clip, bool oneShot,
                           float scale, ClipPtr& released) {
    int slot = -1;
    for (int i = 0; i < kMaxVoices && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    if (slot < 0) {
        // Full: steal the oldest one-shot, or failing that the oldest voice of all.
        uint64_t oldestShot = UINT64_MAX, oldest = UINT64_MAX;
        int shot = -1, any = -1;
        for (int i = 0; i < kMaxVoices; ++i) {
            const Voice& v = voices_[i];
            if (v.oneShot && v.serial < oldestShot) oldestShot = v.serial, shot = i;
            if (v.serial < oldest) oldest = v.serial, any = i;
        }
        // Serials only grow, so the lowest is the oldest. With one-shots 7 and 9 and a main voice
        // 2, slot 7 is taken although 2 is older, which spares long-running music.
        slot = shot >= 0 ? shot : any;
    }
    Voice& v = voices_[slot];
    released = std::move(v.clip);  // freed by the caller, outside the lock
    v.clip = std::move(clip);
    v.position = 0;
    v.serial = nextSerial_++;
    // There is a floor but no ceiling: a scale of 2 doubles the level of a one-shot.
    v.volumeScale = std::max(scale, 0.0f);
    v.sourceVolume = s.volume;
    v.pitch = s.pitch;
    v.source = sourceIndex;
    v.active = true;
    v.oneShot = oneShot;
    v.loop = !oneShot && s.loop;
    v.muted = s.muted;
    v.paused = s.paused;
    return slot;
}

void AudioMixer::Play(AudioSourceId id, ClipPtr clip) {
    // Declared before the lock so that it is destroyed after it: a replaced clip is then freed
    // with the mutex already released.
    ClipPtr released;
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s) return;
    // The serial test keeps this from ending a voice that has since taken over the slot, perhaps
    // for another source. Ending the old voice first also leaves a free slot, so restarting a
    // running source steals nothing even when the pool is full.
    if (s->mainVoice >= 0 && voices_[s->mainVoice].serial == s->mainSerial)
        voices_[s->mainVoice].active = false;
    s->mainVoice = -1;
    if (!clip) return;
    s->mainVoice = StartVoice(id.index, *s, std::move(clip), false, 1.0f, released);
    s->mainSerial = voices_[s->mainVoice].serial;
}

void AudioMixer::PlayOneShot(AudioSourceId id, ClipPtr clip, float volumeScale) {
    ClipPtr released;
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || !clip) return;
    // The slot is not recorded in the source; later settings and stops reach the voice through its
    // source index.
    StartVoice(id.index, *s, std::move(clip), true, volumeScale, released);
}

// Settings, pause included, stay on the source, so sounds started after a stop still follow them.
void AudioMixer::Stop(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s) return;
    ForEachVoiceOf(id.index, [](Voice& v) { v.active = false; });
    s->mainVoice = -1;
}

void AudioMixer::SetVolume(AudioSourceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->volume = ClampVolume(volume);
        // The source's value serves voices started later, the copy serves those already running.
        ForEachVoiceOf(id.index, [&](Voice& v) { v.sourceVolume = s->volume; });
    }
}

void AudioMixer::SetPitch(AudioSourceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->pitch = ClampPitch(pitch);
        ForEachVoiceOf(id.index, [&](Voice& v) { v.pitch = s->pitch; });
    }
}

void AudioMixer::SetLoop(AudioSourceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->loop = loop;
        // Turning the loop off does not cut the sound: the main voice plays on to the clip's end
        // and then finishes.
        ForEachVoiceOf(id.index, [&](Voice& v) { v.loop = !v.oneShot && loop; });
    }
}

void AudioMixer::SetMute(AudioSourceId id, bool mute) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->muted = mute;
        ForEachVoiceOf(id.index, [&](Voice& v) { v.muted = mute; });
    }
}

void AudioMixer::SetPaused(AudioSourceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->paused = paused;
        ForEachVoiceOf(id.index, [&](Voice& v) { v.paused = paused; });
    }
}

void AudioMixer::SetBus(AudioSourceId id, AudioBus bus) {
    std::lock_guard lock(mutex_);
    // The bus is not copied into voices. Mix reads it through the source, so running voices follow
    // a change, and the range test keeps it usable as an index into bus_.
    if (Source* s = Find(id); s && bus < AudioBus::Count) s->bus = bus;
}

AudioBus AudioMixer::Bus(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->bus : AudioBus::Effects;
}

float AudioMixer::Volume(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->volume : 1.0f;
}

float AudioMixer::Pitch(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->pitch : 1.0f;
}

bool AudioMixer::Loop(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->loop;
}

bool AudioMixer::Muted(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->muted;
}

bool AudioMixer::Paused(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->paused;
}

bool AudioMixer::IsPlaying(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && !s->paused && MainVoice(*s) != nullptr;
}

int AudioMixer::VoiceCount(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    if (!Find(id)) return 0;
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.active && v.source == id.index;
    }));
}

// Measured in the clip's own time, whatever the pitch: 24000 frames into a 48000 Hz clip reads
// 0.5.
double AudioMixer::Time(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    const Voice* v = s ? MainVoice(*s) : nullptr;
    return v ? std::ldexp(static_cast<double>(v->position), -kFracBits) / v->clip->SampleRate() : 0.0;
}

// ---- mixer-wide

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // Unlike the bus levels, this may exceed 1. NaN fails the comparison and becomes 0.
    master_ = volume > 0 ? volume : 0.0f;
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    if (bus >= AudioBus::Count) return;
    std::lock_guard lock(mutex_);
    bus_[static_cast<size_t>(bus)] = ClampVolume(volume);
}

float AudioMixer::BusVolume(AudioBus bus) const {
    if (bus >= AudioBus::Count) return 1.0f;
    std::lock_guard lock(mutex_);
    return bus_[static_cast<size_t>(bus)];
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.active = false;
    for (Source& s : sources_) s.mainVoice = -1;
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::ReleaseFinished() {
    std::array<ClipPtr, kMaxVoices> released;  // destroyed after the lock is let go
    std::lock_guard lock(mutex_);
    // Active slots are left alone because MixVoice dereferences their clips.
    for (int i = 0; i < kMaxVoices; ++i)
        if (!voices_[i].active) released[i] = std::move(voices_[i].clip);
}

// ---- audio thread

void AudioMixer::MixVoice(Voice& v, float* mono, float* stereo, size_t frames, float master) {
    const AudioClip& clip = *v.clip;
    const size_t len = clip.FrameCount();
    // An empty clip ends at once; in Render its end would be 0 and the loop wrap would divide by
    // it.
    if (len == 0) {
        v.active = false;
        return;
    }
    // Clip frames to advance per output frame: a 24000 Hz clip on a 48000 Hz mixer gives 0.5 at
    // pitch 1 and 1.0 at pitch 2.
    const double rate = static_cast<double>(clip.SampleRate()) / sampleRate_ * v.pitch;
    const uint64_t step = static_cast<uint64_t>(std::llround(std::ldexp(rate, kFracBits)));
    // Render divides by the step, so zero must not reach it. The voice stays active and keeps its
    // slot.
    if (step == 0) return;  // pitch 0: the voice holds still, silent
    const float gain = v.muted ? 0.0f : v.volumeScale * v.sourceVolume * master;
    const bool running =
        clip.Channels() == 1
            ? Render<1>(clip.Data(), len, v.loop, v.position, step, gain, mono, frames)
            : Render<2>(clip.Data(), len, v.loop, v.position, step, gain, stereo, frames);
    if (!running) v.active = false;
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    // Mono voices (nearly all of them) sum into a mono bus first: half the stores of writing
    // both sides per voice. The bus goes to both sides at the end of each block.
    for (size_t done = 0; done < frames; done += kBlockFrames) {
        // Any request fits the fixed mono bus: 1200 frames are mixed as 512, 512 and 176.
        const size_t n = std::min(kBlockFrames, frames - done);
        float* block = out + 2 * done;
        std::fill(monoBus_.begin(), monoBus_.begin() + n, 0.0f);
        for (Voice& v : voices_)
            if (v.active && !v.paused)
                MixVoice(v, monoBus_.data(), block, n, master_ * bus_[static_cast<size_t>(sources_[v.source].bus)]);
        for (size_t i = 0; i < n; ++i) {
            block[2 * i] += monoBus_[i];
            block[2 * i + 1] += monoBus_[i];
        }
    }
    framesMixed_ += frames;
}

uint64_t AudioMixer::FramesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

}  // namespace st
