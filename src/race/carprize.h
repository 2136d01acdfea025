#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A prize on the race track: driving in wins car `carvalue` (1 yellow, 2 blue, 3 SUV,
// 4 vintage), opens the new-car panel and pauses the game. Select takes the player to the
// menu; the cross closes the panel and the race goes on. The prize is held off by the saved
// "oncecollided" until 5 s after the panel is closed.
class carprize : public Component {
public:
    int carvalue = 1;
    Ref<GameObject> newcarpannel;
    Ref<GameObject> carimageyellow, carimageblue, carimagesuv, carimagevintage;
    Ref<GameObject> gameplayui;

    void OnTriggerEnter(Collider& other) override;
    void selectbtn();
    void crossbtn();
    void timdelay();
    void oncecollidedfun();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kGuardSeconds = 5;
};

}  // namespace st
