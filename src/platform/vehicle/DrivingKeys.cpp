/*
 * Turns the pause and reset actions into clicks on on-screen buttons, so a key runs whatever the
 * button is bound to.
 */
#include "platform/vehicle/DrivingKeys.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace st {

ST_COMPONENT(DrivingKeys) {
    t.Order(-40);  // before the level reads the frame, like a click in the input phase
    t.Field("pauseButtons", &DrivingKeys::pauseButtons);
    t.Field("resetButtons", &DrivingKeys::resetButtons);
}

bool DrivingKeys::PressFirst(const std::vector<Ref<Button>>& buttons) {
    // List order is priority: empty entries and buttons that refuse the click are passed over, and
    // the first accepted click ends the search.
    for (const Ref<Button>& b : buttons)
        if (Button* button = b.get(); button && EventSystem::ClickObject(button->gameObject())) return true;
    return false;
}

void DrivingKeys::Update() {
    const InputSystem* in = InputSystem::Get();
    if (!in) return;
    if (in->actionDown(InputAction::Pause)) PressFirst(pauseButtons);
    if (in->actionDown(InputAction::Reset)) PressFirst(resetButtons);
}

}  // namespace st
