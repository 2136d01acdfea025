/*
 * Paces a bar by elapsed unscaled time, not by measured loading progress.
 */
#include "shell/LoaderProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace st {

ST_COMPONENT(LoaderProgress) {
    t.Field("bar", &LoaderProgress::bar);
    t.Field("seconds", &LoaderProgress::seconds);
}

float LoaderProgress::FillAt(float elapsed, float seconds) {
    if (!(seconds > 0) || !(elapsed > 0)) return 0;
    // With seconds at 20, 5 s gives 0.95 x (1 - e^-1), about 0.60, and 20 s about 0.93.
    return 0.95f * (1 - std::exp(-4.0f * elapsed / seconds));
}

void LoaderProgress::Update() {
    elapsed_ += Time::unscaledDeltaTime();
    if (Image* b = bar.get()) b->SetFillAmount(FillAt(elapsed_, seconds));
}

}  // namespace st
