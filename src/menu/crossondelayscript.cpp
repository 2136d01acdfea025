/*
 * Start schedules crossiconon by its registered name, and two seconds later it shows the linked
 * icon, or does nothing without one.
 */
#include "menu/crossondelayscript.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(crossondelayscript) {
    t.Field("crossicon", &crossondelayscript::crossicon);
    t.Method("crossiconon", &crossondelayscript::crossiconon);
}

void crossondelayscript::Start() { Invoke("crossiconon", 2.0f); }
void crossondelayscript::crossiconon() {
    if (GameObject* g = crossicon.get()) g->SetActive(true);
}

}  // namespace st
