/*
 * Keeps one index that picks both the track and the icon's tint. Start draws it at random,
 * ChangeMusic steps it round, and both end in Apply, which sets the image and the source.
 */
#include "audio_env/changemusic.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(changemusic) {
    t.Field("_audioSource", &changemusic::_audioSource);
    t.Field("AllMusicCLips", &changemusic::AllMusicCLips);
    t.Field("MusicImage", &changemusic::MusicImage);
    t.Field("musicIndex", &changemusic::musicIndex);
    t.Method("ChangeMusic", &changemusic::ChangeMusic);
}

void changemusic::Start() {
    // Must be filled before Apply reads it; it replaces the eight default colours from the
    // constructor.
    MusicColor = {Color(1, 1, 1, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),         Color(1, 0, 0, 1),
                  Color(0, 0, 0, 1), Color(0.5f, 0.5f, 0.5f, 1), Color(0, 1, 1, 1), Color(1, 0.92156863f, 0.015686275f, 1)};
    musicIndex = Random::Range(0, 8);
    Apply();
}

void changemusic::ChangeMusic() {
    // An index past the end wraps as well: with five clips, 4 and 6 both go to 0. The cast comes
    // before the subtraction, so an empty list gives -1 and the index becomes 0.
    if (musicIndex >= static_cast<int>(AllMusicCLips.size()) - 1)
        musicIndex = 0;
    else
        ++musicIndex;
    Apply();
}

void changemusic::Apply() {
    // The colour table has eight entries; a longer track list keeps the last tint.
    if (Image* img = MusicImage.get()) {
        if (musicIndex >= 0 && musicIndex < static_cast<int>(MusicColor.size()))
            img->color = MusicColor[static_cast<size_t>(musicIndex)];
    }
    AudioSource* src = _audioSource.get();
    if (!src) return;
    if (musicIndex < 0 || musicIndex >= static_cast<int>(AllMusicCLips.size())) {
        src->Stop();  // no track at this index: nothing plays
        return;
    }
    src->clip = AllMusicCLips[static_cast<size_t>(musicIndex)];
    src->Play();
}

}  // namespace st
