#pragma once

namespace st {

class InputSystem;

// Where device events come from (the window's SDL event queue); pumped in the input phase.
class InputEventSource {
public:
    virtual ~InputEventSource() = default;
    virtual void Pump(InputSystem& input) = 0;
};

}  // namespace st
