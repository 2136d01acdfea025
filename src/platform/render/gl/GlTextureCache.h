#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace st {

// GPU copies of textures, refreshed when a texture is applied again, dropped when it is gone.
class GlTextureCache {
public:
    // Anisotropic, trilinear filtering on GPUs; one mip level per pixel on a software
    // rasteriser, where filtering costs more than it shows.
    explicit GlTextureCache(bool gpu = true);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for `t`; plain white for null.
    GLuint Get(const TexturePtr& t);
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        uint64_t version = 0;
    };
    void Upload(Entry& e, const Texture& t);
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    float anisotropy_ = 1;
    bool gpu_ = true;
};

}  // namespace st
