#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/ActionControlPath.h"

namespace st {

class InputActionDef;

// Raises the events of every enabled action-asset action. At the end of each frame, before the
// touch list settles, it reads the primary touch and the mouse as the frame left them (so taps
// within one frame and script touches count), updates every action's value, then raises the
// events in enable order: a handler reading another action sees this frame's value.
class InputActionAssetSystem final : public EngineSystem {
public:
    InputActionAssetSystem() = default;
    ~InputActionAssetSystem() override;
    static InputActionAssetSystem* Get();

    static void Add(InputActionDef& action);  // into the running world's system, if there is one
    static void Remove(InputActionDef& action);

    // One evaluation with the given device state (the frame's end does it from the devices;
    // tests may call it directly).
    void Evaluate(const ActionDeviceState& state, double nowSeconds);
    ActionDeviceState ReadDevices();
    size_t actionCount() const;

    void EndFrame(Runtime& rt) override;

private:
    std::vector<InputActionDef*> actions_;
    int primaryFinger_ = -1;
    Vec2 lastPrimary_{0};
    Vec2 lastMouse_{0};
    bool haveMouse_ = false;
    int evaluating_ = 0;
};

}  // namespace st
