/*
 * Start schedules objectoff by its registered name, and after four seconds it deactivates the
 * component's own object.
 */
#include "menu/panneloffauto.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(panneloffauto) { t.Method("objectoff", &panneloffauto::objectoff); }

void panneloffauto::Start() { Invoke("objectoff", 4.0f); }
void panneloffauto::objectoff() { gameObject().SetActive(false); }

}  // namespace st
