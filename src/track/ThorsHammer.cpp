/*
 * Swings the hammer with a chain of tween sequences: Start finds the head and calls StartCycle,
 * and each sequence calls StartCycle again as it completes. HeadXIn works out the same motion by
 * arithmetic from cycleStart_, so a change to the sequence's distances, times or easing must be
 * made in both.
 */
#include "track/ThorsHammer.h"

#include <cmath>

#include "audio_env/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace st {

ST_COMPONENT(ThorsHammer) {
    t.Field("time", &ThorsHammer::time);
    t.Field("Hammer", &ThorsHammer::Hammer);
    t.Field("obj1", &ThorsHammer::obj1);
    t.Property("cycles", &ThorsHammer::cycles, &ThorsHammer::setCycles);
}

void ThorsHammer::Start() {
    // Slams stay silent until something sets startsound again.
    if (hammersound* zone = obj1.get()) zone->startsound = false;
    Hammer = transform().GetChild(0);
    if (!Hammer) {
        Log::Error("ThorsHammer on \"" + gameObject().path() + "\": no hammer head (first child); it stands still");
        return;
    }
    StartCycle();
}

void ThorsHammer::StartCycle() {
    Transform* head = Hammer.get();
    if (!head) return;
    ++cycles_;
    // Started from Start, its tweens take this frame's step already (the cycle counts from the
    // frame's start); started as the last one completes, they begin with the next frame.
    cycleStart_ = cycles_ == 1 ? Time::time() - Time::deltaTime() : Time::time();
    // The callbacks hold a Ref and test it when they fire, so they do nothing once the component
    // is gone.
    Ref<ThorsHammer> self(this);
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveX(*head, -10, 2 * time))
        .Append(Tweens::LocalMoveX(*head, 0, 0.25f * time))
        .AppendCallback([self] {
            if (ThorsHammer* h = self.get()) h->Smoke();
        })
        .Append(Tweens::LocalMoveX(*head, 0, 0.5f * time))
        .SetLink(*this)
        .OnComplete([self] {
            if (ThorsHammer* h = self.get()) h->StartCycle();
        });
}

float ThorsHammer::HeadXIn(float ahead) const {
    // cycleStart_ is -1 until the first cycle, and a time of 0 would make the period a zero
    // divisor.
    if (cycleStart_ < 0 || time <= 0) return 0;
    // The sequence of StartCycle: wind up 2T, slam 0.25T, rest 0.5T, each move eased OutQuad.
    const float period = 2.75f * time;
    float p = std::fmod(Time::time() - cycleStart_ + ahead, period);
    // fmod keeps the sign of its first argument, so a negative `ahead` can give a negative phase.
    if (p < 0) p += period;
    if (p < 2 * time) return -10 * Easing::Evaluate(Ease::OutQuad, p / (2 * time));
    // With time 1 and p = 2.125 the slam is half through, OutQuad gives 0.75 and the head stands
    // at -2.5.
    if (p < 2.25f * time) return -10 + 10 * Easing::Evaluate(Ease::OutQuad, (p - 2 * time) / (0.25f * time));
    return 0;
}

void ThorsHammer::Smoke() {
    if (hammersound* zone = obj1.get(); zone && zone->startsound)
        if (SoundManager* sm = SoundManager::instance.get()) sm->Play(SoundEffect::HammerSlam);
    if (Transform* smoke = transform().GetChild(1)) {
        // Off and on again, so the smoke restarts even if it is still active.
        smoke->gameObject().SetActive(false);
        smoke->gameObject().SetActive(true);
    }
}

// Ends the sequence linked to this component, and the chain with it.
void ThorsHammer::OnDestroy() { Tween::Kill(*this); }

}  // namespace st
