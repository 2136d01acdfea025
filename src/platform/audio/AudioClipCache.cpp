#include "platform/audio/AudioClipCache.h"

namespace st {

AudioClipCache::AudioClipCache(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

ClipPtr AudioClipCache::Get(std::string_view relativePath) {
    std::string key(relativePath);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    ClipPtr clip = AudioClip::Load(root_ / key);
    clips_.emplace(std::move(key), clip);
    return clip;
}

void AudioClipCache::Clear() { clips_.clear(); }

}  // namespace st
