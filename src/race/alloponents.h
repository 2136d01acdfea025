#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

class Animation;

// The opponent search screen of the race: the dots run for 5 s, then one opponent card comes
// up with its "V" and "S", the "VS" a second later, and at 8.5 s the search screen gives way
// to the 3-2-1 countdown.
class alloponents : public Component {
public:
    Ref<GameObject> v, s;
    Ref<GameObject> vs;
    Ref<Animation> dots;
    Ref<GameObject> sound, music;
    std::vector<Ref<GameObject>> alloponentsarray;  // the seven opponent cards
    Ref<GameObject> threetwoonecanvas;
    Ref<GameObject> seacrhingforopponentcanvas;

    int shownCard = -1;  // which card came up (for the state dump)

    void Start() override;
    void randomselectopponent();
    void vandson();
    void vson();
    void soundandmusicoff();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kSearchSeconds = 5;
    static constexpr int kPickable = 6;  // the last card is never picked
};

}  // namespace st
