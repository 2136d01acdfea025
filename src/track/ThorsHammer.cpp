#include "track/ThorsHammer.h"

#include "audio_env/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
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

void ThorsHammer::Smoke() {
    if (hammersound* zone = obj1.get(); zone && zone->startsound)
        if (SoundManager* sm = SoundManager::instance.get()) sm->Play(SoundEffect::HammerSlam);
    if (Transform* smoke = transform().GetChild(1)) {
        smoke->gameObject().SetActive(false);
        smoke->gameObject().SetActive(true);
    }
}

void ThorsHammer::OnDestroy() { Tween::Kill(*this); }

}  // namespace st
