#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The short intro (4.8 s): four cameras in turn with the intro's own one, two, three and GO
// graphics, then the gameplay interface back. In the race mode it also releases the AI cars'
// start triggers and turns the race's music and sound on. Every step is a timed invocation
// scheduled on its first frame, so the skip buttons' time scale speeds it up, and the last
// step runs although the cutscene's own object is switched off at 3.6 s.
class firstmodestartcutscene : public Component {
public:
    Ref<GameObject> sound, music;
    Ref<GameObject> camera1, camera2, camera3, camera4;
    Ref<GameObject> canvas1, canvas2;
    Ref<GameObject> one, two, three, GO;
    std::vector<Ref<GameObject>> aicartrigger;  // the race's AI start triggers; the first 10 are used

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void camera2on();
    void camera3on();
    void camera4on();
    void camera5off();
};

}  // namespace st
