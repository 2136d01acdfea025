/*
 * Converts input actions to and from the names used for them, by position in one table.
 */
#include "platform/input/InputAction.h"

#include <iterator>

namespace st {
namespace {
constexpr const char* kNames[] = {"gas",   "brake", "left",       "right",        "nitro",     "handbrake",
                                  "pause", "reset", "screenshot", "frameOverlay", "fullscreen", "graphicsQuality"};
// Only the length is checked; the order must be kept in step with InputAction by hand.
static_assert(std::size(kNames) == static_cast<size_t>(InputAction::Count));
}  // namespace

std::optional<InputAction> InputActionFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<InputAction>(i);
    return std::nullopt;
}

const char* InputActionName(InputAction a) {
    const auto i = static_cast<size_t>(a);
    return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace st
