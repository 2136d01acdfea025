#pragma once
#include "platform/render/Texture.h"

namespace st {

// Textures of the weather and the television prop, drawn by code like the track's: the
// television's film as a sheet of frames (TextureSheetAnimation plays it), its still picture,
// and the raindrops on the screen glass for the rain overlay. Deterministic.
class WeatherTextures {
public:
    static constexpr int kTvColumns = 4, kTvRows = 4;
    // 16 frames of a car jumping a ramp in front of a sunset, 64x48 each.
    static TexturePtr TvFilm();
    // The test card shown on devices that do not play the film.
    static TexturePtr TvStill();
    // Drops and runs of water on a clear ground (alpha), 256x256.
    static TexturePtr RainOverlay();
};

}  // namespace st
