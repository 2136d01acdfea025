/*
 * After ten seconds offthis, scheduled by its registered name, deactivates the component's own
 * object.
 */
#include "menu/script.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(script) { t.Method("offthis", &script::offthis); }

void script::Start() { Invoke("offthis", 10.0f); }
void script::offthis() { gameObject().SetActive(false); }

}  // namespace st
