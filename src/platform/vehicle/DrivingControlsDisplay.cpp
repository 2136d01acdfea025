/*
 * Switches between the on-screen controls and the key hints, and fills in the hint text. Update
 * works out the choice each frame, but Apply compares it with the state it last applied and leaves
 * the objects alone when nothing has changed.
 */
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
    // Reached only when nothing forces the controls on. Before any input there is no last source,
    // and the choice falls through to touchFirst.
    switch (in->lastSource()) {
        case InputSystem::Source::Touch: return true;
        case InputSystem::Source::Keys:
        case InputSystem::Source::Controller: return false;
        case InputSystem::Source::None: break;
    }
    return in->touchFirst();
}

// Forced, because the remembered state may still match although the objects were changed while
// this was disabled.
void DrivingControlsDisplay::OnEnable() { Apply(true); }

void DrivingControlsDisplay::Update() { Apply(false); }

namespace {
// The hints for bindings the player has changed: what each action is bound to now.
std::string Hints(const InputBindings& b, bool pad) {
    static constexpr std::pair<InputAction, const char*> kShown[] = {
        {InputAction::Gas, "gas"},          {InputAction::Brake, "brake, reverse"}, {InputAction::Left, "left"},
        {InputAction::Right, "right"},      {InputAction::Handbrake, "hand brake"}, {InputAction::Nitro, "nitro"},
        {InputAction::Pause, "pause"},      {InputAction::Reset, "reset"}};
    std::string out;
    for (const auto& [action, what] : kShown) {
        const std::string on = pad ? InputBindings::PadLabel(b[action], "/") : InputBindings::KeysLabel(b[action], "/");
        // An action with nothing bound gets no entry, so no stray separator is left in the line.
        if (on.empty()) continue;
        if (!out.empty()) out += "   ";
        out += on + " " + what;
    }
    return out;
}
}  // namespace

void DrivingControlsDisplay::Apply(bool force) {
    const int want = wantsTouchControls() ? 1 : 0;
    const InputSystem* in = InputSystem::Get();
    const bool pad = in && in->lastSource() == InputSystem::Source::Controller;
    const bool own = in && in->ownBindings();
    // The shown_ value of -1 matches neither choice, so the first call goes through even when it
    // is not forced.
    if (!force && want == shown_ && pad == pad_ && own == own_) return;
    shown_ = want;
    pad_ = pad;
    own_ = own;
    for (const Ref<GameObject>& c : touchControls) SetActive(c, want == 1);
    SetActive(keyHints, want == 0);
    Text* t = keyHintText.get();
    // The objects are already switched by now; a scene without a hint text only goes without the
    // wording.
    if (!t) return;
    // The player's own bindings take precedence over both texts, and an empty padText falls back
    // to keyText.
    if (own) t->text = Hints(in->bindings(), pad);
    else t->text = pad && !padText.empty() ? padText : keyText;
}

}  // namespace st
