#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/app/InputRecorder.h"

namespace st {

// Feeds a recording's device events back at their frames. A window's own events are still
// pumped, so it can be moved or closed, but what they would feed in is dropped and the
// recorded screen size stays, so the game sees exactly what the recorded run saw.
class InputPlayback final : public InputEventSource {
public:
    InputPlayback(std::vector<RecordedInput> events, int screenWidth, int screenHeight, InputEventSource* window)
        : events_(std::move(events)), width_(screenWidth), height_(screenHeight), window_(window) {}
    void Pump(InputSystem& input) override;

private:
    std::vector<RecordedInput> events_;
    int width_, height_;
    InputEventSource* window_;
    size_t next_ = 0;
    int64_t frame_ = 0;
};

}  // namespace st
