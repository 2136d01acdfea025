#pragma once
#include <cstddef>
#include <vector>

namespace st {

class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;

// What the renderer draws: every camera, renderer, light and particle system that is active
// and enabled. Components enter in OnEnable and leave in OnDisable, so a frame never has to
// search the scenes.
class RenderWorld {
public:
    // The world of the running Runtime; null without one (or without its render system).
    static RenderWorld* Current();

    void Add(Camera* c) { Insert(cameras_, c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(MeshRenderer* r) { Insert(renderers_, r); }
    void Remove(MeshRenderer* r) { Erase(renderers_, r); }
    void Add(Light* l) { Insert(lights_, l); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Add(ParticleSystem* p) { Insert(particles_, p); }
    void Remove(ParticleSystem* p) { Erase(particles_, p); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

    // Cameras in the order they are drawn: lowest depth first, then in the order they were
    // switched on. `out` is refilled and keeps its capacity.
    void CamerasInDrawOrder(std::vector<Camera*>& out) const;
    // The light that casts the sun's shadow: the first one switched on.
    Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }

private:
    template <class T>
    static void Insert(std::vector<T*>& v, T* x) {
        for (T* y : v)
            if (y == x) return;
        v.push_back(x);
    }
    template <class T>
    static void Erase(std::vector<T*>& v, T* x) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == x) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));  // keeps the order they came in
                return;
            }
    }
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace st
