/*
 * Turns a texture name into one shared Texture. A lookup tries the cache, then the textures made
 * in code, then an image file under the assets folder, and stores a success so that later lookups
 * return the same object. Failures are not stored, so a missing file is tried again on the next
 * request. The mutex guards the map, not the pixels of the textures handed out.
 */
#include "platform/render/TextureLibrary.h"

#include <stb_image.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/data/Assets.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/SceneryTextures.h"
#include "platform/render/WeatherTextures.h"

namespace st {
namespace {
struct Cache {
    std::mutex mutex;
    // The transparent comparison lets find() take a string_view without building a string first.
    std::map<std::string, TexturePtr, std::less<>> textures;
};
Cache& cache() {
    static Cache c;
    return c;
}

TexturePtr MakeProcedural(std::string_view name) {
    if (name == "asphalt") return ProceduralTextures::Asphalt();
    if (name == "checker") return ProceduralTextures::Checker();
    if (name == "arrows") return ProceduralTextures::Arrows();
    if (name == "stripes") return ProceduralTextures::Stripes();
    if (name == "grass") return ProceduralTextures::Grass();
    if (name == "white") return ProceduralTextures::White();
    if (name == "blob") return ProceduralTextures::Blob();
    if (name == "tvfilm") return WeatherTextures::TvFilm();
    if (name == "tvstill") return WeatherTextures::TvStill();
    if (name == "rainoverlay") return WeatherTextures::RainOverlay();
    if (TexturePtr t = SceneryTextures::Make(name)) return t;
    // Needs at least one character after "flag", all digits: "flag12" reads 1, then 1 * 10 + 2 =
    // 12. Checking the limit inside the loop stops a long run of digits before it can overflow.
    if (name.size() > 4 && name.substr(0, 4) == "flag") {
        int n = 0;
        for (char c : name.substr(4)) {
            if (c < '0' || c > '9') return nullptr;
            n = n * 10 + (c - '0');
            if (n > 15) return nullptr;
        }
        return ProceduralTextures::Flag(n);
    }
    return nullptr;
}

TexturePtr LoadImage(std::string_view name, std::string* error) {
    const std::string path = Assets::Resolve(Assets::Root(), std::string(name));
    if (path.empty()) {
        if (error) *error = "texture \"" + std::string(name) + "\" is outside the assets folder";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, to match the four bytes
    // per pixel copied below.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error)
            *error = "unknown texture \"" + std::string(name) +
                     "\" (not asphalt, checker, arrows, stripes, grass, white, tvfilm, tvstill, rainoverlay, flag0..flag15, " + SceneryTextures::Names() + ", nor an image file: " +
                     stbi_failure_reason() + ")";
        return nullptr;
    }
    auto t = std::make_shared<Texture>(std::string(name), w, h);
    // Image files start at the top row; ours start at the bottom.
    for (int y = 0; y < h; ++y)
        std::memcpy(&t->pixels()[static_cast<size_t>(y) * static_cast<size_t>(w) * 4],
                    data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
    stbi_image_free(data);
    return t;
}
}  // namespace

TexturePtr TextureLibrary::Get(std::string_view name, std::string* error) {
    Cache& c = cache();
    // Held while the texture is made or loaded, so two threads asking for the same new name get
    // one object. The makers must not call back into the library, as this mutex cannot be locked
    // twice by one thread.
    std::lock_guard lock(c.mutex);
    if (auto it = c.textures.find(name); it != c.textures.end()) return it->second;
    TexturePtr t = MakeProcedural(name);
    if (!t) t = LoadImage(name, error);
    if (t) c.textures.emplace(std::string(name), t);
    return t;
}

void TextureLibrary::Add(TexturePtr texture) {
    if (!texture) return;
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Replaces an earlier texture of that name; whoever already holds the old one keeps it.
    c.textures[texture->name()] = std::move(texture);
}

}  // namespace st
