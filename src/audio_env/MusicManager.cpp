/*
 * Picks one clip at random in Start and plays it through the referenced source; without a player
 * or tracks it warns and plays nothing.
 */
#include "audio_env/MusicManager.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(MusicManager) {
    t.Field("Music", &MusicManager::Music);
    t.Field("MusicPlayer", &MusicManager::MusicPlayer);
}

void MusicManager::Start() {
    AudioSource* player = MusicPlayer.get();
    if (!player || Music.empty()) {
        Log::Warning("MusicManager on \"" + gameObject().path() + "\": no tracks or no player");
        return;
    }
    // The index is used unchecked below, so it must stay under the list's size.
    const int index = Random::Range(0, static_cast<int>(Music.size()));
    player->clip = Music[static_cast<size_t>(index)];
    player->Play();
}

}  // namespace st
