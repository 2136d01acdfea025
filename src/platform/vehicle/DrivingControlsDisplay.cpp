#include "platform/vehicle/DrivingControlsDisplay.h"

#include "platform/data/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace st {

ST_COMPONENT(DrivingControlsDisplay) {
    t.Field("touchControls", &DrivingControlsDisplay::touchControls);
    t.Field("keyHints", &DrivingControlsDisplay::keyHints);
    t.Field("keyHintText", &DrivingControlsDisplay::keyHintText);
    t.Field("keyText", &DrivingControlsDisplay::keyText);
    t.Field("padText", &DrivingControlsDisplay::padText);
    t.Field("alwaysShow", &DrivingControlsDisplay::alwaysShow);
}

bool DrivingControlsDisplay::wantsTouchControls() const {
    if (alwaysShow) return true;
    const InputSystem* in = InputSystem::Get();
    if (!in) return true;
    if (in->bindings().touchControlsAlways) return true;
    switch (in->lastSource()) {
        case InputSystem::Source::Touch: return true;
        case InputSystem::Source::Keys:
        case InputSystem::Source::Controller: return false;
        case InputSystem::Source::None: break;
    }
    return in->touchFirst();
}

void DrivingControlsDisplay::OnEnable() { Apply(true); }

void DrivingControlsDisplay::Update() { Apply(false); }

void DrivingControlsDisplay::Apply(bool force) {
    const int want = wantsTouchControls() ? 1 : 0;
    const InputSystem* in = InputSystem::Get();
    const bool pad = in && in->lastSource() == InputSystem::Source::Controller;
    if (!force && want == shown_ && pad == pad_) return;
    shown_ = want;
    pad_ = pad;
    for (const Ref<GameObject>& c : touchControls) SetActive(c, want == 1);
    SetActive(keyHints, want == 0);
    if (Text* t = keyHintText.get()) t->text = pad && !padText.empty() ? padText : keyText;
}

}  // namespace st
