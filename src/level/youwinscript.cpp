/*
 * Reveals the parts of a win screen on a fixed schedule. Start shows the strip and schedules the
 * other steps by name, and each step switches its objects on. Nothing here hides anything, so a
 * part must be inactive in the scene beforehand for its reveal to be seen.
 */
#include "level/youwinscript.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(youwinscript) {
    t.Field("bigstrip", &youwinscript::bigstrip);
    t.Field("Bigstar", &youwinscript::Bigstar);
    t.Field("medstar1", &youwinscript::medstar1);
    t.Field("medstar2", &youwinscript::medstar2);
    t.Field("smallstar1", &youwinscript::smallstar1);
    t.Field("smallstar2", &youwinscript::smallstar2);
    t.Field("car1", &youwinscript::car1);
    t.Field("car2", &youwinscript::car2);
    t.Field("textwin", &youwinscript::textwin);
    t.Field("road", &youwinscript::road);
    t.Method("roadon", &youwinscript::roadon);
    t.Method("carson", &youwinscript::carson);
    t.Method("texton", &youwinscript::texton);
    t.Method("mediumstarson", &youwinscript::mediumstarson);
    t.Method("bigstaron", &youwinscript::bigstaron);
    t.Method("smallstarson", &youwinscript::smallstarson);
}

namespace {
void show(const Ref<GameObject>& go) { SetActive(go, true); }
}  // namespace

void youwinscript::Start() {
    show(bigstrip);
    // Each delay counts from Start: the text at 4 s comes 1.5 s after the cars at 2.5 s. The big
    // star and the small ones share the 8 s mark.
    Invoke("roadon", 2);
    Invoke("carson", 2.5f);
    Invoke("texton", 4);
    Invoke("mediumstarson", 7.5f);
    Invoke("bigstaron", 8);
    Invoke("smallstarson", 8);
}

void youwinscript::roadon() { show(road); }
// One step for both cars, so they appear together.
void youwinscript::carson() {
    show(car1);
    show(car2);
}
void youwinscript::texton() { show(textwin); }
void youwinscript::mediumstarson() {
    show(medstar1);
    show(medstar2);
}
void youwinscript::bigstaron() { show(Bigstar); }
void youwinscript::smallstarson() {
    show(smallstar1);
    show(smallstar2);
}

}  // namespace st
