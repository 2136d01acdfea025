/*
 * Activates the first child when a collider tagged Player enters; nothing here switches it off
 * again, so later passes leave it on.
 */
#include "vehicle/SpeedCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(SpeedCamera) {}

void SpeedCamera::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (Transform* flash = transform().GetChild(0))
        flash->gameObject().SetActive(true);
    else
        Log::Error("SpeedCamera on \"" + gameObject().path() + "\": no child to show as its flash");
}

}  // namespace st
