#pragma once
#include "platform/core/Component.h"

namespace st {

// The menu's attract mode: after `idleSeconds` without a touch, click or key the menu shows a
// level played by the bot; any input (or the end of the demo) brings the menu back. The
// player's profile is left as it was: the mode and level the demo needs are put back after
// it, and the demo stops short of the finish so it pays and unlocks nothing.
class AttractMode : public Component {
public:
    float idleSeconds = 30;
    float demoSeconds = 45;  // the longest a demo runs
    int menuScene = 1;
    int gameplayScene = 2;

    // A demo is running (the gameplay scene's bot drives).
    static bool& playing();

    void Update() override;

private:
    void StartDemo();
    void EndDemo();
    float idle_ = 0;
    float shown_ = 0;
};

}  // namespace st
