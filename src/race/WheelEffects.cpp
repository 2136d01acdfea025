/*
 * Produces the smoke, trail and sound of a skidding wheel on request; it does not detect the skid
 * itself. EmitTyreSmoke is meant to be called repeatedly during a skid: each call emits particles,
 * while skidding_ lets only the first start a trail. EndSkidTrail closes that skid, hands the
 * trail to the shared holder and allows the next one. Start must come first, since it finds the
 * wheel collider and audio source the other methods use.
 */
#include "race/WheelEffects.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace st {

// Static, so wheels share one holder; Start creates it only when the reference is empty.
Ref<GameObject> WheelEffects::skidTrailsDetachedParent;

ST_COMPONENT(WheelEffects) {
    t.Field("SkidTrailTemplate", &WheelEffects::SkidTrailTemplate);
    t.Field("skidParticles", &WheelEffects::skidParticles);
    t.Field("m_AudioSource", &WheelEffects::m_AudioSource);
    t.Field("m_SkidTrail", &WheelEffects::m_SkidTrail);
    t.Field("m_WheelCollider", &WheelEffects::m_WheelCollider);
    t.Field("cARbODY", &WheelEffects::cARbODY);
    // Setting either property changes the flag alone: no trail or sound starts or stops.
    t.Property("skidding", &WheelEffects::skidding, &WheelEffects::setSkidding);
    t.Property("PlayingAudio", &WheelEffects::PlayingAudio, &WheelEffects::setPlayingAudio);
}

namespace {
// Without a wheel the radius is 0, so effects sit at the wheel's centre and not at its lower edge.
float WheelRadius(const WheelCollider* w) { return w ? w->radius() : 0.0f; }
}  // namespace

void WheelEffects::Start() {
    WheelCollider* wheel = gameObject().GetComponent<WheelCollider>();
    // Keeps the wheel from colliding with the bodywork around it.
    if (wheel && cARbODY.get()) Physics::IgnoreCollision(*wheel, *cARbODY.get());
    if (skidParticles.empty()) {
        Log::Warning(" no particle system found on car to generate smoke particles");
    } else {
        // Stopped here so that smoke comes from the explicit Emit calls.
        for (auto& p : skidParticles)
            if (ParticleSystem* ps = p.get()) ps->Stop();
    }
    m_WheelCollider = wheel;
    m_AudioSource = gameObject().GetComponent<AudioSource>();
    playingAudio_ = false;
    if (!skidTrailsDetachedParent.get()) {
        if (Runtime* rt = Runtime::current())
            skidTrailsDetachedParent = rt->activeScene().CreateObject("Skid Trails - Detached");
    }
}

void WheelEffects::EmitTyreSmoke() {
    WheelCollider* wheel = m_WheelCollider.get();
    // Fallback pose from the transform; with a wheel collider its world pose replaces the
    // position.
    Vec3 pos = transform().position(), up = transform().up();
    if (wheel) {
        Quat q;
        wheel->GetWorldPose(pos, q);
    }
    // Uses at most the first two systems, and fewer if the list is shorter.
    for (size_t i = 0; i < skidParticles.size() && i < 2; ++i)
        if (ParticleSystem* ps = skidParticles[i].get()) {
            ps->transform().SetPosition(pos - up * WheelRadius(wheel));
            ps->Emit(kSmokePerEmit);
        }
    if (!skidding_) StartCoroutine(StartSkidTrail());
}

Routine WheelEffects::StartSkidTrail() {
    // Set before any wait, so further EmitTyreSmoke calls do not start a second trail while this
    // one is pending.
    skidding_ = true;
    if (SkidTrailTemplate) m_SkidTrail = Instantiate(SkidTrailTemplate);
    // Instantiation here is immediate; the wait keeps the contract for a slow one, but gives up
    // on a template that cannot be made (nothing would ever arrive).
    for (int frames = 0; !m_SkidTrail.get() && SkidTrailTemplate && frames < 2; ++frames) co_await NextFrame();
    if (GameObject* trail = m_SkidTrail.get()) {
        trail->transform().SetParent(&transform(), false);
        // Puts the trail at the bottom of the wheel: a radius of 0.35 gives a local y of -0.35.
        trail->transform().SetLocalPosition(Vec3(0, -WheelRadius(m_WheelCollider.get()), 0));
    }
}

void WheelEffects::EndSkidTrail() {
    if (!skidding_) return;
    skidding_ = false;
    GameObject* trail = m_SkidTrail.get();
    if (!trail) return;
    GameObject* holder = skidTrailsDetachedParent.get();
    // Taken off the wheel before the delayed destroy, otherwise the finished trail would go on
    // moving with the car until it vanished. With no holder it gets no parent.
    trail->transform().SetParent(holder ? &holder->transform() : nullptr, true);
    if (Runtime* rt = Runtime::current()) rt->Destroy(trail, kTrailLifetime);
}

// The flag records the request, not the source's state: it turns true even without a source and
// stays so until StopAudio or the setter clears it.
void WheelEffects::PlayAudio() {
    if (AudioSource* a = m_AudioSource.get()) a->Play();
    playingAudio_ = true;
}

void WheelEffects::StopAudio() {
    if (AudioSource* a = m_AudioSource.get()) a->Stop();
    playingAudio_ = false;
}

}  // namespace st
