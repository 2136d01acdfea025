#include "vehicle/CameraFollowScript.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "vehicle/FollowPlayer.h"

namespace st {

Ref<CameraFollowScript> CameraFollowScript::instance;

ST_COMPONENT(CameraFollowScript) {
    t.Field("Canvas", &CameraFollowScript::Canvas);
    t.Field("can", &CameraFollowScript::can);
    t.Field("isInControl", &CameraFollowScript::isInControl);
    t.Field("firstpoint", &CameraFollowScript::firstpoint);
    t.Field("secondpoint", &CameraFollowScript::secondpoint);
    t.Field("xAngle", &CameraFollowScript::xAngle);
    t.Field("yAngle", &CameraFollowScript::yAngle);
    t.Field("xAngTemp", &CameraFollowScript::xAngTemp);
    t.Field("yAngTemp", &CameraFollowScript::yAngTemp);
}

bool CameraFollowScript::IsPointerOverUIObject() {
    const EventSystem* ui = EventSystem::Get();
    if (!ui) return false;
    const Vec2 at = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    return ui->IsPointerOverUI(at);
}

void CameraFollowScript::Awake() { instance = this; }

void CameraFollowScript::Start() {
    xAngle = 0;
    yAngle = 0;
    can = true;
}

void CameraFollowScript::ShowCanvas(bool on) {
    if (GameObject* c = Canvas.get())
        if (c->activeSelf() != on) c->SetActive(on);
}

void CameraFollowScript::Update() {
    FollowPlayer* rig = FollowPlayer::instance.get();
    if (!rig) {
        if (!warnedNoRig_)
            Log::Warning("CameraFollowScript on \"" + gameObject().path() + "\": no FollowPlayer rig in the scene to turn");
        warnedNoRig_ = true;
        return;
    }

    // Only a lone finger off the HUD swipes; anything else lets the rig drift.
    if (Input::touchCount() != 1 || isInControl || IsPointerOverUIObject()) {
        ShowCanvas(true);
        rig->offset.y += kDriftPerFrame;
        swipeAnchored_ = false;
        return;
    }
    if (!can) return;

    const Touch touch = Input::GetTouch(0);
    const Vec3 at(touch.position.x, touch.position.y, 0);
    // A swipe starts where its finger lands; a finger that landed on the HUD or beside a
    // second finger starts its swipe where it is first seen alone and off the HUD, so the
    // rig carries on from its angles instead of jumping by the distance from a stale start.
    if (touch.phase == TouchPhase::Began || (touch.phase == TouchPhase::Moved && !swipeAnchored_)) {
        firstpoint = at;
        xAngTemp = xAngle;
        yAngTemp = yAngle;
        swipeAnchored_ = true;
    }
    if (touch.phase == TouchPhase::Moved) {
        secondpoint = at;
        const float width = static_cast<float>(std::max(1, Screen::width()));
        const float height = static_cast<float>(std::max(1, Screen::height()));
        xAngle = xAngTemp + (secondpoint.x - firstpoint.x) * 180.0f / width;
        yAngle = yAngTemp + (secondpoint.y - firstpoint.y) * -90.0f / height;
        rig->offset.x = yAngle;
        rig->offset.y = xAngle;
        ShowCanvas(false);
    }
}

void CameraFollowScript::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

}  // namespace st
