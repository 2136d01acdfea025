/*
 * Sets the active state of the component's own object through three small methods, registered by
 * name so that scene bindings can call them.
 */
#include "menu/ActiveSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(ActiveSwitch) {
    t.Method("Show", &ActiveSwitch::Show);
    t.Method("Hide", &ActiveSwitch::Hide);
    t.Method("SetShown", &ActiveSwitch::SetShown);
}

void ActiveSwitch::Show() { gameObject().SetActive(true); }
void ActiveSwitch::Hide() { gameObject().SetActive(false); }
void ActiveSwitch::SetShown(bool on) { gameObject().SetActive(on); }

}  // namespace st
