/*
 * Turns calls from devices, tests and scripts into per-frame key, mouse, controller, touch and
 * action state. A feeding call opens a Tap, which may log or drop it, and then updates the held
 * sets, the axes or the touch list; fingers that land or lift are also passed to the UI's event
 * system. PollInput pumps the event source and lets ApplyBindings fold that raw state into actions
 * and driving controls. EndFrame then closes the frame, so code that wants this frame's presses
 * has to run between the two.
 */
#include "platform/input/InputSystem.h"
#include "platform/core/SystemOrder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "platform/core/AutomationHooks.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/input/InputEventSource.h"
#include "platform/ui/EventSystem.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered = SystemRegistry::Register(SystemOrder::Input, [] { return std::make_unique<InputSystem>(); });

// Scripts reach the driving controls and the touch list through the automation hooks.
[[maybe_unused]] const bool hooked = [] {
    AutomationHooks::input() = [](const std::string& name, float v) { DrivingInput::Current().SetScripted(name, v); };
    // Phase 0 lands the primary finger, 1 moves it and any other value lifts it. With no running
    // Runtime the call does nothing.
    AutomationHooks::touch() = [](int phase, float x, float y) {
        InputSystem* in = InputSystem::Get();
        if (!in) return;
        if (phase == 0) in->FingerDown(InputSystem::kPrimaryFinger, {x, y});
        else if (phase == 1) in->FingerMove(InputSystem::kPrimaryFinger, {x, y});
        else in->FingerUp(InputSystem::kPrimaryFinger, {x, y});
    };
    return true;
}();

// The bindings file is read once per run (per assets folder), not once per world.
const InputBindings& SharedBindings() {
    static std::mutex m;
    static std::map<std::string, InputBindings> loaded;
    // The lock covers the load as well as the lookup, so two threads asking first cause one read.
    // The returned reference outlives the lock because map entries don't move when others are
    // inserted, and none is erased here.
    std::lock_guard lock(m);
    const std::string path = Assets::Root() + "/input/bindings.json";
    auto it = loaded.find(path);
    if (it == loaded.end()) it = loaded.emplace(path, InputBindings::Load(path)).first;
    return it->second;
}

// Empty means that new input systems take the file's bindings.
std::optional<InputBindings>& startBindings() {
    static std::optional<InputBindings> b;
    return b;
}
}  // namespace

// A feeding call: kept while recording, dropped while a replay drives the game.
class InputSystem::Tap {
public:
    // Only a call made at depth 0 is logged or dropped. A left MouseDown logs itself and raises
    // the depth to 1; the FingerDown it makes then sees depth 1 and simply runs. Replaying the one
    // MouseDown makes the finger again, so logging both would land it twice. With a log and drop
    // both set, the event is logged but not applied.
    Tap(InputSystem& in, InputEvent::Kind kind, int code = 0, Vec2 p = Vec2(0)) : in_(in) {
        const bool outermost = in.tapDepth_ == 0;
        pass_ = !outermost || !in.tapDrop_;
        if (outermost && in.tapLog_) in.tapLog_->push_back({kind, code, p.x, p.y});
        ++in.tapDepth_;
    }
    // Runs on each way out of a feeding call, the early return of a dropped one included, so the
    // depth is back to 0 before the next device call.
    ~Tap() { --in_.tapDepth_; }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;
    bool dropped() const { return !pass_; }

private:
    InputSystem& in_;
    bool pass_ = true;
};

// own_ is worked out from bindings_, which therefore has to stay declared before it in the class.
// Only the actions are compared: a different dead zone alone doesn't make the bindings the
// player's own.
InputSystem::InputSystem()
    : bindings_(startBindings() ? *startBindings() : SharedBindings()),
      own_(bindings_.actions != SharedBindings().actions) {}

void InputSystem::SetBindings(InputBindings b) {
    bindings_ = std::move(b);
    own_ = bindings_.actions != SharedBindings().actions;
}

const InputBindings& InputSystem::FileBindings() { return SharedBindings(); }

// Keeps a copy, so the caller's object may go away afterwards. Input systems that already exist
// are not changed.
void InputSystem::SetStartBindings(const InputBindings* b) {
    if (b) startBindings() = *b;
    else startBindings().reset();
}
InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Get() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<InputSystem>() : nullptr;
}

void InputSystem::MouseDown(int button, Vec2 p) {
    const Tap tap(*this, InputEvent::Kind::MouseDown, button, p);
    if (tap.dropped()) return;
    mouse_pos_ = p;
    mouse_.Press(static_cast<size_t>(button));
    // The left button doubles as finger 0, which also makes Touch the last source. Other buttons
    // leave the source and the touch list alone.
    if (button == 0) FingerDown(kPrimaryFinger, p);
}

void InputSystem::MouseUp(int button, Vec2 p) {
    const Tap tap(*this, InputEvent::Kind::MouseUp, button, p);
    if (tap.dropped()) return;
    mouse_pos_ = p;
    mouse_.Release(static_cast<size_t>(button));
    if (button == 0) FingerUp(kPrimaryFinger, p);
}

void InputSystem::MouseMove(Vec2 p) {
    const Tap tap(*this, InputEvent::Kind::MouseMove, 0, p);
    if (tap.dropped()) return;
    mouse_pos_ = p;
    // Without the left button held the mouse only hovers: its position changes but no finger
    // moves.
    if (mouse_.held(0)) FingerMove(kPrimaryFinger, p);
}

void InputSystem::FingerDown(int id, Vec2 p) {
    const Tap tap(*this, InputEvent::Kind::FingerDown, id, p);
    if (tap.dropped()) return;
    last_source_ = Source::Touch;
    touches_.Down(id, p);
    if (EventSystem* ui = EventSystem::Get()) ui->PointerDown(p, id);
}

void InputSystem::FingerMove(int id, Vec2 p) {
    const Tap tap(*this, InputEvent::Kind::FingerMove, id, p);
    if (tap.dropped()) return;
    touches_.Move(id, p);
}

void InputSystem::FingerUp(int id, Vec2 p, bool canceled) {
    const Tap tap(*this, canceled ? InputEvent::Kind::FingerCancel : InputEvent::Kind::FingerUp, id, p);
    if (tap.dropped()) return;
    touches_.Up(id, p, canceled);
    EventSystem* ui = EventSystem::Get();
    if (!ui) return;
    // A canceled finger lets go of its button without clicking it.
    if (canceled) ui->PointerUp(Vec2(-1e9f), id);
    else ui->PointerUp(p, id);
}

void InputSystem::KeyDown(KeyCode k) {
    const Tap tap(*this, InputEvent::Kind::KeyDown, static_cast<int>(k));
    if (tap.dropped()) return;
    last_source_ = Source::Keys;
    keys_.Press(static_cast<size_t>(k));
}

void InputSystem::KeyUp(KeyCode k) {
    const Tap tap(*this, InputEvent::Kind::KeyUp, static_cast<int>(k));
    if (tap.dropped()) return;
    keys_.Release(static_cast<size_t>(k));
}

void InputSystem::SetTouchFirst(bool on) {
    if (on == touch_first_) return;  // the window says so every frame; only a change is an event
    const Tap tap(*this, InputEvent::Kind::TouchFirst, on ? 1 : 0);
    if (tap.dropped()) return;
    touch_first_ = on;
}

void InputSystem::GamepadButtonChange(GamepadButton b, bool pressed) {
    const Tap tap(*this, pressed ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp, static_cast<int>(b));
    if (tap.dropped()) return;
    if (pressed) {
        last_source_ = Source::Controller;
        pad_.Press(static_cast<size_t>(b));
    } else
        pad_.Release(static_cast<size_t>(b));
}

void InputSystem::GamepadAxisChange(GamepadAxis a, float v) {
    const Tap tap(*this, InputEvent::Kind::PadAxis, static_cast<int>(a), Vec2(v, 0));
    if (tap.dropped()) return;
    if (a == GamepadAxis::Count) return;
    axes_[static_cast<size_t>(a)] = std::clamp(v, -1.0f, 1.0f);
    // The push must pass the larger of 0.5 and the dead zone: with a dead zone of 0.2 a value of
    // 0.4 doesn't switch the source, and with 0.7 neither does 0.6.
    if (std::fabs(v) > std::max(0.5f, bindings_.deadzone)) last_source_ = Source::Controller;  // not the resting drift
}

void InputSystem::GamepadDisconnected() {
    const Tap tap(*this, InputEvent::Kind::PadGone);
    if (tap.dropped()) return;
    pad_.ReleaseAll();
    // An unplugged controller can't report its sticks going back to rest, so a stick left at 0.8
    // would go on driving its action.
    axes_.fill(0);
}

void InputSystem::ReleaseAll() {
    const Tap tap(*this, InputEvent::Kind::ReleaseAll);
    if (tap.dropped()) return;
    keys_.ReleaseAll();
    // Has to come before mouse_.ReleaseAll(), which would make held(0) false and leave finger 0
    // down. Canceling it lets go of a UI button without a click.
    if (mouse_.held(0)) FingerUp(kPrimaryFinger, mouse_pos_, true);
    mouse_.ReleaseAll();
    pad_.ReleaseAll();
    axes_.fill(0);
}

// The event passes through the same Tap as a device call, so it is logged or dropped by the same
// rules: while drop is set, a fed event isn't applied either.
void InputSystem::Feed(const InputEvent& e) {
    using K = InputEvent::Kind;
    const Vec2 p(e.x, e.y);
    switch (e.kind) {
        case K::KeyDown: KeyDown(static_cast<KeyCode>(e.code)); break;
        case K::KeyUp: KeyUp(static_cast<KeyCode>(e.code)); break;
        case K::MouseDown: MouseDown(e.code, p); break;
        case K::MouseUp: MouseUp(e.code, p); break;
        case K::MouseMove: MouseMove(p); break;
        case K::FingerDown: FingerDown(e.code, p); break;
        case K::FingerMove: FingerMove(e.code, p); break;
        case K::FingerUp: FingerUp(e.code, p); break;
        case K::FingerCancel: FingerUp(e.code, p, true); break;
        case K::PadButtonDown: GamepadButtonChange(static_cast<GamepadButton>(e.code), true); break;
        case K::PadButtonUp: GamepadButtonChange(static_cast<GamepadButton>(e.code), false); break;
        case K::PadAxis: GamepadAxisChange(static_cast<GamepadAxis>(e.code), e.x); break;
        case K::PadGone: GamepadDisconnected(); break;
        case K::ReleaseAll: ReleaseAll(); break;
        case K::TouchFirst: SetTouchFirst(e.code != 0); break;
        // Not input-system calls, so feeding them changes nothing.
        case K::ScreenSize:
        case K::Count: break;
    }
}

// Each action takes the strongest of its inputs: a key or button counts as 1, an axis half as its
// amount past the dead zone. The action is held from 0.5 up, while the driving control gets the
// raw amount: a trigger at 0.3 gives 0.3 of the control without pressing the action.
void InputSystem::ApplyBindings() {
    for (size_t i = 0; i < static_cast<size_t>(InputAction::Count); ++i) {
        const InputBindings::Binding& b = bindings_.actions[i];
        // A key or button that went down this frame counts even when it is already up again:
        // a quick tap between two frames is a press.
        float v = 0;
        for (KeyCode k : b.keys)
            if (keys_.held(static_cast<size_t>(k)) || keys_.down(static_cast<size_t>(k))) v = 1;
        for (GamepadButton g : b.buttons)
            if (pad_.held(static_cast<size_t>(g)) || pad_.down(static_cast<size_t>(g))) v = 1;
        for (const auto& half : b.axes) v = std::max(v, bindings_.AxisAmount(half, axes_[static_cast<size_t>(half.axis)]));
        if (v >= 0.5f)
            actions_.Press(i);
        else
            actions_.Release(i);
        // The first actions share their index with the driving axes, so InputAction must begin
        // with the DrivingAxis entries in the same order; reordering either enum would cross the
        // controls.
        if (i < static_cast<size_t>(DrivingAxis::Count)) driving_.SetDevice(static_cast<DrivingAxis>(i), v);
    }
    // Uses the press edge, not the held state, so keeping the key down doesn't ask for a pause or
    // reset again every frame.
    if (actions_.down(static_cast<size_t>(InputAction::Pause))) driving_.PressPause();
    if (actions_.down(static_cast<size_t>(InputAction::Reset))) driving_.PressReset();
}

void InputSystem::PollInput(Runtime&) {
    // Pumping comes first so that events waiting in the queue reach the actions in this frame and
    // not the next.
    if (source_) source_->Pump(*this);
    ApplyBindings();
}

void InputSystem::EndFrame(Runtime&) {
    keys_.EndFrame();
    mouse_.EndFrame();
    pad_.EndFrame();
    actions_.EndFrame();
    touches_.EndFrame();
    driving_.EndFrame();
}

}  // namespace st
