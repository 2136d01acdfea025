/*
 * Plays a fixed opening sequence by chaining delayed calls. Start schedules randomselectopponent,
 * which ends the search animation, shows a random card and schedules the remaining steps relative
 * to itself. Invoke finds methods by the strings given, so a renamed method needs its string and
 * its registration changed too.
 */
#include "race/alloponents.h"

#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/motion/Animation.h"

namespace st {

ST_COMPONENT(alloponents) {
    t.Field("v", &alloponents::v);
    t.Field("s", &alloponents::s);
    t.Field("vs", &alloponents::vs);
    t.Field("dots", &alloponents::dots);
    t.Field("sound", &alloponents::sound);
    t.Field("music", &alloponents::music);
    t.Field("alloponentsarray", &alloponents::alloponentsarray);
    t.Field("threetwoonecanvas", &alloponents::threetwoonecanvas);
    t.Field("seacrhingforopponentcanvas", &alloponents::seacrhingforopponentcanvas);
    t.Field("shownCard", &alloponents::shownCard);
    t.Method("randomselectopponent", &alloponents::randomselectopponent);
    t.Method("vandson", &alloponents::vandson);
    t.Method("vson", &alloponents::vson);
    t.Method("soundandmusicoff", &alloponents::soundandmusicoff);
}

void alloponents::Start() { Invoke("randomselectopponent", kSearchSeconds); }

void alloponents::randomselectopponent() {
    if (dots) dots->SetEnabled(false);
    if (auto* own = gameObject().GetComponent<Animation>()) own->SetEnabled(false);
    // Clears the cards first, so whichever ones the scene left on, at most the drawn one shows.
    for (auto& card : alloponentsarray) SetActive(card, false);
    shownCard = Random::Range(0, kPickable);
    // Guards against a short list: with 4 cards a draw of 5 shows none, yet shownCard stays 5 and
    // the sequence goes on.
    if (shownCard < static_cast<int>(alloponentsarray.size()))
        SetActive(alloponentsarray[static_cast<size_t>(shownCard)], true);
    Invoke("vandson", 0);
    Invoke("vson", 1);
    // Delays count from this call, 5 s after Start, so this one falls at 8.5 s.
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
