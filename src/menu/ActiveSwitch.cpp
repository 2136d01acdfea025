#include "menu/ActiveSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(ActiveSwitch) {
    t.method("Show", &ActiveSwitch::Show);
    t.method("Hide", &ActiveSwitch::Hide);
    t.method("SetShown", &ActiveSwitch::SetShown);
}

void ActiveSwitch::Show() { gameObject().SetActive(true); }
void ActiveSwitch::Hide() { gameObject().SetActive(false); }
void ActiveSwitch::SetShown(bool on) { gameObject().SetActive(on); }

}  // namespace st
