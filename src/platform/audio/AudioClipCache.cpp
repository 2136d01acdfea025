/*
 * Looks a clip up by its path and, on the first request, loads it from under the assets root.
 */
#include "platform/audio/AudioClipCache.h"

#include "platform/core/Log.h"
#include "platform/data/Assets.h"

namespace st {

AudioClipCache::AudioClipCache(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

ClipPtr AudioClipCache::Get(std::string_view relativePath) {
    // The path is used as written, so two spellings of one file are loaded separately.
    std::string key(relativePath);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    ClipPtr clip;
    const std::string full = Assets::ResolveUnder(root_.string(), root_.string(), key);
    if (full.empty())
        Log::Error("audio: cannot load '" + key + "': the path leads outside the assets folder");
    else
        clip = AudioClip::Load(full);
    // A null clip stays until Clear.
    clips_.emplace(std::move(key), clip);
    return clip;
}

void AudioClipCache::Clear() { clips_.clear(); }

}  // namespace st
