/*
 * On the player's first passage, marks itself as used, gives its revive point to
 * CheckPointManager, then runs the banner, sounds and effect. The manager reads that point when
 * the car is revived, so the last checkpoint passed wins. The references are checked one by one,
 * and a missing one drops its own part while the rest still runs.
 */
#include "track/CheckPoint.h"

#include "audio_env/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tweens.h"
#include "track/CheckPointManager.h"

namespace st {

ST_COMPONENT(CheckPoint) {
    t.Field("CheckPointEffect", &CheckPoint::CheckPointEffect);
    t.Field("checkpoint", &CheckPoint::checkpoint);
}

namespace {
// Children count from 0, so this is the second child; reordering the children in the scene changes
// the revive point.
constexpr size_t kRevivePointChild = 1;
}  // namespace

void CheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Several colliders of the car may enter in one physics step; only the first one counts.
    if (passed_) return;
    passed_ = true;
    if (BoxCollider* box = gameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);

    Transform* revive = transform().GetChild(kRevivePointChild);
    if (!revive)
        Log::Error("CheckPoint on \"" + gameObject().path() + "\": no revive point (child 1); the revive point stays as it was");
    else if (CheckPointManager* cpm = CheckPointManager::instance.get())
        cpm->revivePosition = revive;
    else
        Log::Error("CheckPoint on \"" + gameObject().path() + "\": no CheckPointManager in the scene; no revive point set");

    ShowBanner();
    if (SoundManager* sm = SoundManager::instance.get()) sm->Play(SoundEffect::Checkpoint);

    if (GameObject* original = CheckPointEffect.get()) {
        // The offset is in world axes and ignores the checkpoint's heading: from (10, 6, 20) the
        // effect appears at (10, 2, 24).
        const Vec3 at = transform().position() + Vec3(0, -kEffectDown, kEffectAhead);
        if (GameObject* fx = Instantiate(*original, at, Quat(1, 0, 0, 0))) {
            fx->SetActive(true);
            // Each copy is destroyed after 10 seconds, so effects from a run of checkpoints do not
            // pile up.
            if (Runtime* rt = Runtime::current()) rt->Destroy(fx, kEffectLifetime);
        }
    }
    if (AudioSource* a = checkpoint.get()) a->PlayOneShot(a->clip);
}

// Grows the banner out, holds it, then folds it away sideways.
void CheckPoint::ShowBanner() {
    LevelManager* lm = LevelManager::instance.get();
    RectTransform* banner = lm ? lm->checkpointImage.get() : nullptr;
    if (!banner) return;
    Transform& t = banner->transform();
    auto s = Tweens::NewSequence();
    s.SetLink(t);
    s.Append(Tweens::Scale(t, Vec3(1, 1, 1), 1.25f));
    // Scaling to the size already reached shows no change and serves as the hold, making the whole
    // sequence 1.25 + 1.25 + 0.25 = 2.75 s.
    s.Append(Tweens::Scale(t, Vec3(1, 1, 1), 1.25f));
    // Only x shrinks, so unless something else rescales the banner, the next one grows from (0, 1,
    // 1), sideways only.
    s.Append(Tweens::Scale(t, Vec3(0, 1, 1), 0.25f));
}

}  // namespace st
