#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace st {

// Loads clips by asset-relative path ("audio/coin.wav") against an assets root, once each.
// A file that fails to load is remembered as missing, so its error is logged only once.
// Game thread only.
class AudioClipCache {
public:
    explicit AudioClipCache(std::filesystem::path assetsRoot);

    ClipPtr Get(std::string_view relativePath);  // null when the file is missing or broken
    void Clear();                                // forget everything (clips still playing live on)

    const std::filesystem::path& Root() const { return root_; }
    size_t Size() const { return clips_.size(); }

private:
    std::filesystem::path root_;
    std::unordered_map<std::string, ClipPtr> clips_;
};

}  // namespace st
