#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The free stunt world's weather: its rain (`rain3all`) runs unless the saved "RAINOFF" is set,
// and with the rain the lightning overlay comes on at 5 s and stays; the timetable is the one
// of thunderonoff, but "thunderon" shows the overlay only with the rain on and "thunderoff"
// hides it only with the rain off.
class thunderonofffreemode : public Component {
public:
    Ref<GameObject> thunderui;
    Ref<GameObject> rain3all;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void thunderon();
    void thunderoff();
};

}  // namespace st
