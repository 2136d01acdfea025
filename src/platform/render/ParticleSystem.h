#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Particle.h"

namespace st {

class RenderWorld;

// How a system's particles move, fade and blend.
// Rain falls straight down (world -y, within the cone) at constant speed and is drawn as streaks
// along its velocity. Sparks fly out, fall and are drawn as hot streaks along their flight.
enum class ParticleStyle { Smoke, Flames, Confetti, Sparkles, Fireworks, Rain, Sparks };
enum class ParticleSpace { World, Local };

// Billboard particles, simulated headless in Update so tests and the state dump see them; the
// renderer only draws what is here. Particles leave along the object's +y inside a cone.
// Switching the object off clears the particles; switching it on again restarts the system
// when it plays on awake.
class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    ParticleStyle style = ParticleStyle::Smoke;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;       // one cycle, seconds
    float emissionRate = 20.0f;  // particles per second while emitting
    int burstCount = 0;          // particles at the start of each cycle
    int maxParticles = 200;
    float startLifetime = 1.5f;
    float startSpeed = 2.0f;
    float startSize = 0.4f;
    float endSizeScale = 2.0f;   // size at death over size at birth
    Vec4 startColor{1, 1, 1, 1}; // tint over the style's colours
    float gravityModifier = 0.0f;
    float shapeRadius = 0.2f;
    float coneAngle = 25.0f;     // degrees either side of +y
    ParticleSpace simulationSpace = ParticleSpace::World;
    int sparksPerShell = 40;     // fireworks
    int randomSeed = 0;          // 0: from the object's identity
    MaterialPtr material;        // optional: tints and blends like a particle material
    // Rain and snow: the emitter keeps `followHeight` above the main camera each frame, so
    // the weather is wherever the player looks.
    bool followCamera = false;
    float followHeight = 12.0f;
    float streakSeconds = 0.04f;  // Rain and sparks: a streak is the path of this much of its flight
    // An extra for the eye only (tyre smoke, dust, sparks): not drawn at low graphics quality.
    // It is simulated all the same, so the game runs alike at every setting.
    bool detail = false;

    void Play();   // restarts the cycle (and clears) unless already playing
    void Stop();   // no new particles; those alive finish their lives
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Advances the simulation by `dt` seconds (Update does it with the frame's time).
    void Simulate(float dt);
    // What the renderer draws for a particle: colour and size at its age.
    Vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    bool additive() const;
    bool hardEdged() const { return style == ParticleStyle::Confetti; }
    // World-space streak of a particle (zero for round billboards).
    Vec3 StreakOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The live state is read-only; these only say so (the field table wants a setter).
    void SetParticleCount(int);
    void SetIsPlaying(bool);

private:
    float Random01();
    void Spawn(const Vec3& origin, const Vec3& velocity, uint8_t kind, const Vec4& color, float lifetime);
    void EmitOne();
    void Burst(const Particle& shell);

    std::vector<Particle> particles_;
    std::vector<Particle> born_;  // sparks made during a step, added after it
    float time_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    RenderWorld* world_ = nullptr;
};

}  // namespace st
