#include "vehicle/FollowPlayer.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

Ref<FollowPlayer> FollowPlayer::instance;

ST_COMPONENT(FollowPlayer) {
    t.Field("damping", &FollowPlayer::damping);
    t.Field("player", &FollowPlayer::player);
    t.Field("offset", &FollowPlayer::offset);
    t.Field("low", &FollowPlayer::low);
    t.Field("high", &FollowPlayer::high);
    t.Field("playerRotation", &FollowPlayer::playerRotation);
}

void FollowPlayer::Awake() { instance = this; }

void FollowPlayer::Start() { Time::SetTimeScale(1); }

void FollowPlayer::Update() {
    Vec3 e = transform().localEulerAngles();  // already 0..360
    e.z = 0;
    transform().SetLocalEulerAngles(e);
}

void FollowPlayer::LateUpdate() {
    // Scenes that let the player pick the car leave `player` unset: the rig then follows
    // whichever car the level controller drives.
    if (!player)
        if (LevelManager* lm = LevelManager::instance.get()) player = lm->PlayerTransform;
    if (!player) {
        if (!warnedNoPlayer_)
            Log::Warning("FollowPlayer on '" + gameObject().name + "': no player to follow");
        warnedNoPlayer_ = true;
        return;
    }
    Transform& self = transform();
    self.SetPosition(player->position());
    const Vec3 car = player->localEulerAngles();

    // A range given upside down is read the right way round rather than leaving the pitch undefined.
    if (low > high && !warnedRange_) {
        Log::Warning("FollowPlayer on '" + gameObject().name + "': low " + std::to_string(low) +
                     " is above high " + std::to_string(high) + "; using them swapped");
        warnedRange_ = true;
    }
    const float lo = static_cast<float>(std::min(low, high));
    const float hi = static_cast<float>(std::max(low, high));
    offset.x = std::clamp(offset.x, lo, hi);
    offset.z = 0;

    playerRotation = car + Vec3(offset.x, offset.y, 0);
    // Spherical interpolation the short way round from where the rig points now; a factor
    // of 1 (a long frame or a high damping) snaps it onto the target.
    const float k = std::clamp(damping * Time::smoothDeltaTime(), 0.0f, 1.0f);
    self.SetRotation(glm::normalize(glm::slerp(self.rotation(), EulerToQuat(playerRotation), k)));
}

void FollowPlayer::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

}  // namespace st
