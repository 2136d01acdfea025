#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Animation.h"

namespace st {

// Rain on a timetable: on at 30 s after the start and every minute after up to 570 s, off 30 s
// after each, for good after 600 s. Timed invocations in game time, so a pause holds it.
class rainonoff : public Component {
public:
    Ref<GameObject> rain;
    Ref<GameObject> rainframeuiimage;
    Ref<Animation> lightonoffeffect;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void rainon();
    void rainoff();
};

}  // namespace st
