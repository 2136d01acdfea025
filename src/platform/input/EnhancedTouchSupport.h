#pragma once

namespace st {

// The touch list is always on in this engine; the switch is kept so game code can say it
// wants per-finger touches, and tests can see that it did.
class EnhancedTouchSupport {
public:
    static void Enable() { enabled_() = true; }
    static void Disable() { enabled_() = false; }
    static bool enabled() { return enabled_(); }

private:
    static bool& enabled_() {
        static bool on = false;
        return on;
    }
};

}  // namespace st
