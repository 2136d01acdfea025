#pragma once
#include "platform/input/InputEventSource.h"
#include "platform/window/SdlInputTranslator.h"

namespace st {

class Window;

// Empties SDL's event queue in the input phase: input events go to the input system, the
// window's own events are handled here (close quits the game, resizes update the screen size,
// Alt+Enter toggles fullscreen, losing focus lets go of every key).
class SdlEventPump final : public InputEventSource {
public:
    explicit SdlEventPump(Window& window);
    void Pump(InputSystem& input) override;
    // Re-reads the window and drawable sizes (after a resize or a fullscreen switch).
    void UpdateSizes();

private:
    Window& window_;
    SdlInputTranslator translator_;
};

}  // namespace st
