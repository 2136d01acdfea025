/*
 * Keeps two objects in step with the ghost setting, exactly one of them meant to be active.
 * SetGhost stores and saves the value before Show reads it back.
 */
#include "menu/GhostSwitch.h"

#include "platform/data/TypeRegistry.h"
#include "shell/GameSettings.h"

namespace st {

void GhostSwitch::Start() { Show(); }

void GhostSwitch::SetGhost(int on) {
    GameSettings& s = GameSettings::Current();
    // Any number other than 0 counts as on.
    s.ghost = on != 0;
    s.Save();
    Show();
}

void GhostSwitch::Show() {
    const bool on = GameSettings::Current().ghost;
    if (GameObject* g = onSwitch.get()) g->SetActive(on);
    if (GameObject* g = offSwitch.get()) g->SetActive(!on);
}

ST_COMPONENT(GhostSwitch) {
    t.Field("onSwitch", &GhostSwitch::onSwitch);
    t.Field("offSwitch", &GhostSwitch::offSwitch);
    t.Method("SetGhost", &GhostSwitch::SetGhost);
}

}  // namespace st
