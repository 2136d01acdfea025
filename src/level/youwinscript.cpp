#include "level/youwinscript.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(youwinscript) {
    t.field("bigstrip", &youwinscript::bigstrip);
    t.field("Bigstar", &youwinscript::Bigstar);
    t.field("medstar1", &youwinscript::medstar1);
    t.field("medstar2", &youwinscript::medstar2);
    t.field("smallstar1", &youwinscript::smallstar1);
    t.field("smallstar2", &youwinscript::smallstar2);
    t.field("car1", &youwinscript::car1);
    t.field("car2", &youwinscript::car2);
    t.field("textwin", &youwinscript::textwin);
    t.field("road", &youwinscript::road);
    t.method("roadon", &youwinscript::roadon);
    t.method("carson", &youwinscript::carson);
    t.method("texton", &youwinscript::texton);
    t.method("mediumstarson", &youwinscript::mediumstarson);
    t.method("bigstaron", &youwinscript::bigstaron);
    t.method("smallstarson", &youwinscript::smallstarson);
}

namespace {
void show(const Ref<GameObject>& go) { SetActive(go, true); }
}  // namespace

void youwinscript::Start() {
    show(bigstrip);
    Invoke("roadon", 2);
    Invoke("carson", 2.5f);
    Invoke("texton", 4);
    Invoke("mediumstarson", 7.5f);
    Invoke("bigstaron", 8);
    Invoke("smallstarson", 8);
}

void youwinscript::roadon() { show(road); }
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
