/*
 * Turns textures into GL textures on demand and keeps them until their source is gone. Get is the
 * way in: it returns the stored name while the version matches and otherwise has Upload send the
 * pixels and filter settings again. Sweep deletes the entries whose texture has died.
 */
#include "platform/render/gl/GlTextureCache.h"

#include <algorithm>

namespace st {

GlTextureCache::GlTextureCache(bool gpu) : gpu_(gpu) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Capped at 8, so a driver offering 16 gets 8. Without support the value stays 1 and Upload
    // leaves the setting alone.
    if (gpu && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46)) {
        GLfloat maxA = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxA);
        anisotropy_ = std::min(maxA, 8.0f);
    }
}

GlTextureCache::~GlTextureCache() {
    for (auto& [k, e] : entries_)
        if (e.id) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

// Binds to whichever texture unit is active, so the caller selects the unit first, as
// MeshPass::ApplyMaterial does. An existing name is reused, so it stays the same across refreshes.
void GlTextureCache::Upload(Entry& e, const Texture& t) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (t.mipmaps) {
        // Mipmaps are built from the level just uploaded, so this has to follow glTexImage2D.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gpu_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        if (anisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    e.version = t.version();
}

GLuint GlTextureCache::Get(const TexturePtr& t) {
    if (!t) return white_;
    Entry& e = entries_[t.get()];
    // The version alone is not enough: a new texture may sit at a dead one's address with the same
    // number, which the weak pointer reveals.
    if (e.id && e.version == t->version() && e.source.lock() == t) return e.id;
    e.source = t;
    Upload(e, *t);
    return e.id;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Erasing returns the next element, so the loop steps forward only when it keeps one.
        if (it->second.source.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace st
