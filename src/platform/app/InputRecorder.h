#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputEventSource.h"

namespace st {

// An input event and the frame whose input phase it came in.
struct RecordedInput {
    int64_t frame = 0;
    InputEvent event;
    bool operator==(const RecordedInput&) const = default;
};

// Stands between the input system and the devices (the window's event queue) while a run is
// recorded: everything the devices feed in, and every change of the screen size, is kept
// with its frame, so a replay feeds the same calls at the same frames.
class InputRecorder final : public InputEventSource {
public:
    explicit InputRecorder(InputEventSource* devices) : devices_(devices) {}
    void Pump(InputSystem& input) override;
    const std::vector<RecordedInput>& events() const { return events_; }

private:
    InputEventSource* devices_;
    std::vector<RecordedInput> events_;
    int64_t frame_ = 0;
};

}  // namespace st
