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
    if (dots) dots->SetEnabled(false);
    if (auto* own = gameObject().GetComponent<Animation>()) own->SetEnabled(false);
    for (auto& card : alloponentsarray) SetActive(card, false);
    shownCard = Random::Range(0, kPickable);
    if (shownCard < static_cast<int>(alloponentsarray.size()))
        SetActive(alloponentsarray[static_cast<size_t>(shownCard)], true);
    Invoke("vandson", 0);
    Invoke("vson", 1);
    Invoke("soundandmusicoff", 3.5f);
}

void alloponents::vandson() {
    SetActive(v, true);
    SetActive(s, true);
}

void alloponents::vson() { SetActive(vs, true); }

void alloponents::soundandmusicoff() {
    SetActive(sound, false);
    SetActive(music, false);
    SetActive(threetwoonecanvas, true);
    SetActive(seacrhingforopponentcanvas, false);
}

}  // namespace st
