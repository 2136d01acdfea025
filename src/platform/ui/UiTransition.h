#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace st {

// How a panel comes on screen: each time its object is switched on it fades in, slides in from
// `slide` reference pixels away and grows from `pop` to full size over `duration` seconds of
// unscaled time (so it also plays while the game is paused), after waiting `delay` seconds
// unseen (rewards popping in one after another). Only the drawing moves: buttons take presses
// at their place from the first frame.
//
// Scene fields: duration (seconds, 0 = no transition), delay, slide [x, y], pop (0.2..1.5), fade.
class UiTransition final : public Component {
public:
    float duration = 0.25f;
    glm::vec2 slide{0, 0};
    float pop = 0.94f;
    bool fade = true;
    float delay = 0;

    // 0 when switched on, 1 once done, eased out.
    float progress() const;

    void OnEnable() override { elapsed_ = 0; }
    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace st
