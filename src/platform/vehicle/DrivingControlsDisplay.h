#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

class Text;

// Shows the on-screen driving controls to a player who drives by touch and small key hints
// to one who drives with keys or a controller: the last input decides (before any, a touch
// screen shows the controls and a desktop without one shows the hints). `alwaysShow`, or
// "touchControls": "always" in the bindings file, keeps the controls up.
//
// Hidden controls still work from the devices: the driving buttons hold them for keys.
// keyText and padText describe the shipped bindings; once the player has bound other keys or
// buttons, the hints list what each action is bound to instead.
class DrivingControlsDisplay : public Component {
public:
    std::vector<Ref<GameObject>> touchControls;
    Ref<GameObject> keyHints;
    Ref<Text> keyHintText;  // written with keyText or padText for what the player drives with
    std::string keyText;
    std::string padText;
    bool alwaysShow = false;

    // What the last input asks for.
    bool wantsTouchControls() const;

    void OnEnable() override;
    void Update() override;

private:
    void Apply(bool force);
    int shown_ = -1;  // -1 not applied yet, else 0 hints, 1 controls
    bool pad_ = false;
    bool own_ = false;  // the player's own bindings: the hints say them instead of the texts
};

}  // namespace st
