#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace st {

class Button;

// The pause and reset keys (and controller buttons) of a driving scene press its on-screen
// buttons as a pointer would: the first of each list that is shown, can be pressed and is
// not covered by a panel or an ad. So Escape pauses through the pause button and, once the
// pause panel covers it, resumes through the panel's resume button.
class DrivingKeys : public Component {
public:
    std::vector<Ref<Button>> pauseButtons;
    std::vector<Ref<Button>> resetButtons;

    void Update() override;

private:
    static bool PressFirst(const std::vector<Ref<Button>>& buttons);
};

}  // namespace st
