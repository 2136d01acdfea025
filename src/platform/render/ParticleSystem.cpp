/*
 * Simulates particles on the CPU and tells how each one looks. Update moves the emitter if it
 * follows the camera, then Simulate emits by burst and rate, ages and moves the live particles,
 * and removes the dead. Spawn puts newcomers in born_, which is merged into particles_ only when
 * nothing is iterating over it, so a firework shell can burst in the middle of the loop. ColorOf,
 * SizeOf and StreakOf derive the look from a particle's age and style without changing it. Awake
 * seeds the random stream and has to come before the first emission.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/RenderWorld.h"

namespace st {

template <>
struct EnumNames<ParticleStyle> {
    static constexpr std::pair<const char*, ParticleStyle> values[] = {{"Smoke", ParticleStyle::Smoke},
                                                                        {"Flames", ParticleStyle::Flames},
                                                                        {"Confetti", ParticleStyle::Confetti},
                                                                        {"Sparkles", ParticleStyle::Sparkles},
                                                                        {"Fireworks", ParticleStyle::Fireworks},
                                                                        {"Rain", ParticleStyle::Rain},
                                                                        {"Sparks", ParticleStyle::Sparks}};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::pair<const char*, ParticleSpace> values[] = {{"World", ParticleSpace::World},
                                                                        {"Local", ParticleSpace::Local}};
};

ST_COMPONENT(ParticleSystem) {
    t.Field("style", &ParticleSystem::style);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("endSizeScale", &ParticleSystem::endSizeScale);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("sparksPerShell", &ParticleSystem::sparksPerShell);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("material", &ParticleSystem::material);
    t.Field("followCamera", &ParticleSystem::followCamera);
    t.Field("followHeight", &ParticleSystem::followHeight);
    t.Field("streakSeconds", &ParticleSystem::streakSeconds);
    t.Field("detail", &ParticleSystem::detail);
    // Live state, for the dump; files cannot set it.
    t.Property("particleCount", &ParticleSystem::particleCount, &ParticleSystem::SetParticleCount);
    t.Property("isPlaying", &ParticleSystem::isPlaying, &ParticleSystem::SetIsPlaying);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
}

namespace {
// A fully saturated colour for a hue from 0 to 1, each channel a clamped triangle wave shifted by
// a third: 0 gives red, 1/3 green and 2/3 blue.
Vec3 Hue(float h) {
    const Vec3 k(0.0f, 2.0f / 3.0f, 1.0f / 3.0f);
    Vec3 c;
    for (int i = 0; i < 3; ++i) c[i] = std::clamp(std::fabs(std::fmod(h + k[i], 1.0f) * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    return c;
}
// EmitOne picks from this table with a literal 6, so the number of entries and that literal must
// change together.
constexpr Vec4 kConfetti[] = {{0.95f, 0.20f, 0.25f, 1}, {0.20f, 0.60f, 0.95f, 1}, {0.98f, 0.85f, 0.15f, 1},
                              {0.30f, 0.85f, 0.35f, 1}, {0.85f, 0.35f, 0.90f, 1}, {1.00f, 0.55f, 0.10f, 1}};
}  // namespace

ParticleSystem::~ParticleSystem() {
    // Still set only if the component dies while enabled, as OnDisable clears it.
    if (world_) world_->Remove(this);
}

float ParticleSystem::Random01() {
    // xorshift32: each system has its own stream so particles never disturb the game's randomness.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits divided by 2^24 fit a float exactly, so the result reaches 0 but stays below
    // 1. Table picks such as Random01() * 6 rely on that.
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::Awake() {
    // Without a seed the object's index provides one, so systems get differing streams. The state
    // must not be 0, because xorshift maps 0 to 0 and would return nothing else; hence the | 1.
    rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : (id().index * 2654435761u) | 1u;
    if (rng_ == 0) rng_ = 1;
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    world_ = RenderWorld::Current();
    if (world_) world_->Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
    // With both flags down, a later OnEnable passes the early return in Play and begins a fresh
    // cycle.
    playing_ = emitting_ = false;
    Clear();
}

// Does nothing while emission runs. Once emission has ended it starts a new cycle, even if old
// particles are still in the air, and these live on.
void ParticleSystem::Play() {
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    // Room for the full cap is made up front, so that the vector need not grow during play;
    // maxParticles may have been raised since Awake.
    if (particles_.capacity() < static_cast<size_t>(std::max(maxParticles, 0)))
        particles_.reserve(static_cast<size_t>(maxParticles));
    burstDue_ = true;  // the cycle's burst goes out with the first step
}

// Ends emission only: particles already alive go on moving in Simulate until their lifetime is
// over. Clear removes them at once.
void ParticleSystem::Stop() {
    burstDue_ = false;
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::SetParticleCount(int) { Log::Warning("ParticleSystem.particleCount is read-only; ignored"); }
void ParticleSystem::SetIsPlaying(bool) { Log::Warning("ParticleSystem.isPlaying is read-only (use Play or Stop); ignored"); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Spawn(const Vec3& origin, const Vec3& velocity, uint8_t kind, const Vec4& color, float lifetime) {
    // Both lists count towards the cap, or one shell's sparks could overshoot it. What does not
    // fit is dropped silently.
    if (static_cast<int>(particles_.size() + born_.size()) >= maxParticles) return;
    Particle p;
    p.position = origin;
    p.velocity = velocity;
    p.kind = kind;
    p.color = color;
    // The lower limit keeps the division by lifetime in ColorOf and SizeOf defined.
    p.lifetime = std::max(lifetime, 0.01f);
    // Sizes vary from 0.75 to 1.25 of startSize. Confetti tumbles at up to 6 radians per second
    // either way, other styles at up to 0.75.
    p.size = startSize * (0.75f + 0.5f * Random01());
    p.rotation = Random01() * glm::two_pi<float>();
    p.spin = style == ParticleStyle::Confetti ? (Random01() - 0.5f) * 12.0f : (Random01() - 0.5f) * 1.5f;
    born_.push_back(p);
}

void ParticleSystem::EmitOne() {
    // A point in a disc of the shape radius, a direction in the cone around +y.
    const float a = Random01() * glm::two_pi<float>(), r = shapeRadius * std::sqrt(Random01());
    Vec3 local(std::cos(a) * r, 0, std::sin(a) * r);
    // The same square root keeps directions from bunching around the axis. An angle of 0 sends
    // everything straight along +y.
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * std::sqrt(Random01());
    const float b = Random01() * glm::two_pi<float>();
    Vec3 dir(std::sin(cone) * std::cos(b), std::cos(cone), std::sin(cone) * std::sin(b));
    float speed = startSpeed * (0.7f + 0.6f * Random01());
    Vec4 color(1);
    switch (style) {
        case ParticleStyle::Confetti: color = kConfetti[static_cast<int>(Random01() * 6) % 6]; break;
        case ParticleStyle::Fireworks: color = Vec4(1.0f, 0.95f, 0.8f, 1); break;
        default: break;
    }
    color *= startColor;
    Vec3 origin = local;
    if (style == ParticleStyle::Rain) {
        // Weather falls along the world's down whatever the emitter's turn; the disc lies flat.
        dir.y = -dir.y;
        // Only the emitter's position is added, so its rotation and scale do not tilt or stretch
        // the rain area.
        if (simulationSpace == ParticleSpace::World) origin = transform().position() + local;
    } else if (simulationSpace == ParticleSpace::World) {
        // World-space particles are placed once at birth and do not follow the emitter later. In
        // local space, origin and direction stay as they are, relative to the system.
        origin = transform().TransformPoint(local);
        dir = transform().TransformDirection(dir);
    }
    // Kind 1 marks a shell, which Simulate bursts at the end of its life; the sparks get 0 and so
    // do not burst again.
    const uint8_t kind = style == ParticleStyle::Fireworks ? 1 : 0;
    Spawn(origin, dir * speed, kind, color, startLifetime * (0.8f + 0.4f * Random01()));
    // Merged at once, so emission must not happen while Simulate is looping over particles_.
    particles_.insert(particles_.end(), born_.begin(), born_.end());
    born_.clear();
}

void ParticleSystem::Burst(const Particle& shell) {
    const Vec3 colour = Hue(Random01());
    for (int i = 0; i < sparksPerShell; ++i) {
        // Evenly spread over a sphere, a little jittered.
        const float z = 1.0f - 2.0f * (static_cast<float>(i) + Random01()) / static_cast<float>(std::max(sparksPerShell, 1));
        const float t = Random01() * glm::two_pi<float>();
        // The radius of the sphere's circle at height z; the max keeps rounding from putting a
        // negative number under the root.
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        const Vec3 dir(s * std::cos(t), z, s * std::sin(t));
        // Sparks start from the shell's position but do not inherit its velocity. They go to
        // born_, so the reference to the shell stays valid throughout the loop.
        Spawn(shell.position, dir * startSpeed * 0.45f * (0.8f + 0.4f * Random01()), 0, Vec4(colour, 1) * startColor,
              startLifetime * 0.9f * (0.7f + 0.6f * Random01()));
    }
}

void ParticleSystem::Update() {
    // The move comes before the step, so that new particles appear around the camera's present
    // position. Without a main camera the emitter stays where it is.
    if (followCamera)
        if (Camera* cam = Camera::main()) transform().SetPosition(cam->transform().position() + Vec3(0, followHeight, 0));
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // A paused clock changes nothing, and a pending burst waits for the next real step.
    if (dt <= 0) return;
    if (emitting_ && burstDue_) {
        burstDue_ = false;
        Emit(burstCount);
    }
    if (emitting_) {
        time_ += dt;
        if (time_ >= duration) {
            if (looping && duration > 0) {
                // The overshoot carries into the next cycle: with duration 2, time 1.9 and a step
                // of 0.25, the new time is 0.15. A step spanning several cycles still gives one
                // burst.
                time_ = std::fmod(time_, duration);
                Emit(burstCount);
            } else {
                // A duration of 0 also ends here, after its opening burst, which makes a one-shot
                // effect even when looping is set.
                emitting_ = false;
            }
        }
        if (emitting_) {
            // Fractions are carried over so low rates work at high frame rates: 50 per second at
            // 0.016 s adds 0.8, which emits 0, then 1 with 0.6 left over.
            emitCarry_ += std::max(emissionRate, 0.0f) * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
    }
    const float g = -9.81f * gravityModifier;
    float drag = 0;
    switch (style) {
        case ParticleStyle::Smoke: drag = 1.2f; break;
        case ParticleStyle::Confetti: drag = 2.5f; break;
        case ParticleStyle::Fireworks: drag = 0.9f; break;
        case ParticleStyle::Rain: drag = 0; break;
        case ParticleStyle::Sparks: drag = 0.6f; break;
        default: drag = 0.3f; break;
    }
    // This form stays between 0 and 1 for any step length, whereas 1 - drag * dt would turn
    // negative on a long one and reverse the motion. Drag 2.5 over 0.1 s keeps 0.8.
    const float keep = 1.0f / (1.0f + drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            if (p.kind == 1) Burst(p);
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle gets its own step.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (style == ParticleStyle::Flames) p.velocity.y += 2.0f * dt;  // hot air rises
        if (style == ParticleStyle::Confetti)
            p.velocity.x += std::sin(p.age * 6.0f + p.rotation) * 3.0f * dt;  // flutter
        // Shells feel 30 % of gravity and no drag, so they climb high; their sparks are slowed and
        // pulled down a little harder than gravity alone.
        if (p.kind == 1) p.velocity.y += g * 0.3f * dt;
        else p.velocity.y += (style == ParticleStyle::Fireworks ? g - 2.0f : g) * dt;
        p.velocity *= p.kind == 1 ? 1.0f : keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // Sparks join after the loop and take their first step next time, with age 0.
    particles_.insert(particles_.end(), born_.begin(), born_.end());
    born_.clear();
    // After emission ends by itself, playing_ stays set until the last particle is gone. Checking
    // after the merge lets sparks of a final shell count.
    if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Vec4 c = p.color;
    switch (style) {
        case ParticleStyle::Smoke:
            // Alpha rises over the first sixth of life and thins out towards the end: at half life
            // it is 0.55 * 0.5 = 0.275.
            c *= Vec4(0.55f, 0.55f, 0.58f, 0.55f * std::min(t * 6.0f, 1.0f) * (1 - t));
            break;
        case ParticleStyle::Flames: {
            const Vec3 hot(1.0f, 0.85f, 0.35f), warm(1.0f, 0.42f, 0.08f), cool(0.55f, 0.08f, 0.04f);
            // Two blends meet at 40 % of life: t = 0.2 is halfway from hot to warm, t = 0.7
            // halfway from warm to cool.
            const Vec3 f = t < 0.4f ? glm::mix(hot, warm, t / 0.4f) : glm::mix(warm, cool, (t - 0.4f) / 0.6f);
            c *= Vec4(f, 1 - t);
            break;
        }
        // Opaque for 80 % of life, then a linear fade: t = 0.9 gives half alpha.
        case ParticleStyle::Confetti: c.a *= t > 0.8f ? (1 - t) / 0.2f : 1.0f; break;
        case ParticleStyle::Sparkles: {
            // Swings between 0.1 and 1; the rotation shifts the phase, so sparkles do not blink in
            // unison.
            const float twinkle = 0.55f + 0.45f * std::sin(p.age * 24.0f + p.rotation * 5.0f);
            c *= Vec4(1.0f, 0.88f, 0.45f, twinkle * (1 - t));
            break;
        }
        case ParticleStyle::Fireworks: c.a *= p.kind == 1 ? 1.0f : std::sqrt(1 - t); break;
        case ParticleStyle::Rain: c *= Vec4(0.72f, 0.78f, 0.88f, 0.5f * std::min(t * 8.0f, 1.0f)); break;
        case ParticleStyle::Sparks: {
            // White hot, cooling through orange to a dull red.
            const Vec3 f = glm::mix(Vec3(1.0f, 0.9f, 0.6f), Vec3(1.0f, 0.35f, 0.05f), std::min(t * 1.6f, 1.0f));
            c *= Vec4(f, 1 - t * t);
            break;
        }
    }
    // The material's colour tints the style's result, alpha included.
    if (material) c *= material->color;
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Linear from the birth size to endSizeScale times it: size 2 with scale 0.5 is 1.5 at half
    // life. A negative scale would pass through zero, which the final max stops.
    float s = p.size * (1.0f + (endSizeScale - 1.0f) * t);
    if (style == ParticleStyle::Fireworks) s *= p.kind == 1 ? 0.6f : 0.5f;
    return std::max(s, 0.0f);
}

Vec3 ParticleSystem::StreakOf(const Particle& p) const {
    if (style != ParticleStyle::Rain && style != ParticleStyle::Sparks) return Vec3(0);
    // The distance covered in streakSeconds at the present speed: 10 units per second for 0.05 s
    // gives a streak of 0.5.
    return p.velocity * streakSeconds;
}

bool ParticleSystem::additive() const {
    // An assigned material decides the blending alone; the style's own choice applies only without
    // one.
    if (material) return material->blend == MaterialBlend::Additive;
    return style == ParticleStyle::Flames || style == ParticleStyle::Sparkles || style == ParticleStyle::Fireworks ||
           style == ParticleStyle::Sparks;
}

}  // namespace st
