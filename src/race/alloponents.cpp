#include "race/alloponents.h"

#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/motion/Animation.h"

namespace st {

ST_COMPONENT(alloponents) {
    t.field("v", &alloponents::v);
    t.field("s", &alloponents::s);
    t.field("vs", &alloponents::vs);
    t.field("dots", &alloponents::dots);
    t.field("sound", &alloponents::sound);
    t.field("music", &alloponents::music);
    t.field("alloponentsarray", &alloponents::alloponentsarray);
    t.field("threetwoonecanvas", &alloponents::threetwoonecanvas);
    t.field("seacrhingforopponentcanvas", &alloponents::seacrhingforopponentcanvas);
    t.field("shownCard", &alloponents::shownCard);
    t.method("randomselectopponent", &alloponents::randomselectopponent);
    t.method("vandson", &alloponents::vandson);
    t.method("vson", &alloponents::vson);
    t.method("soundandmusicoff", &alloponents::soundandmusicoff);
}

void alloponents::Start() { Invoke("randomselectopponent", kSearchSeconds); }

void alloponents::randomselectopponent() {
    if (dots) dots->setEnabled(false);
    if (auto* own = gameObject().GetComponent<Animation>()) own->setEnabled(false);
    for (auto& card : alloponentsarray) setActive(card, false);
    shownCard = Random::Range(0, kPickable);
    if (shownCard < static_cast<int>(alloponentsarray.size()))
        setActive(alloponentsarray[static_cast<size_t>(shownCard)], true);
    Invoke("vandson", 0);
    Invoke("vson", 1);
    Invoke("soundandmusicoff", 3.5f);
}

void alloponents::vandson() {
    setActive(v, true);
    setActive(s, true);
}

void alloponents::vson() { setActive(vs, true); }

void alloponents::soundandmusicoff() {
    setActive(sound, false);
    setActive(music, false);
    setActive(threetwoonecanvas, true);
    setActive(seacrhingforopponentcanvas, false);
}

}  // namespace st
