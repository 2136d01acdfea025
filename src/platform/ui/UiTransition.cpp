/*
 * Counts unscaled time since the object was enabled and turns it into an eased 0..1 progress.
 */
#include "platform/ui/UiTransition.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(UiTransition) {
    t.Field("duration", &UiTransition::duration);
    t.Field("slide", &UiTransition::slide);
    t.Field("pop", &UiTransition::pop);
    t.Field("fade", &UiTransition::fade);
    t.Field("delay", &UiTransition::delay);
}

void UiTransition::Update() {
    // Stops counting once the transition is over.
    if (elapsed_ < delay + duration) elapsed_ += Time::unscaledDeltaTime();
}

float UiTransition::progress() const {
    if (!(duration > 0)) return elapsed_ >= delay ? 1.0f : 0.0f;
    const float t = std::clamp((elapsed_ - delay) / duration, 0.0f, 1.0f);
    // Halfway through, u is 0.5 and the progress is already 1 - 0.125 = 0.875.
    const float u = 1 - t;
    return 1 - u * u * u;  // ease out cubic
}

}  // namespace st
