#include "platform/ads/AdSize.h"

#include <algorithm>

#include "platform/device/Screen.h"

namespace st {

AdSize AdSize::AnchoredAdaptive(int width) {
    // A strip about a fifteenth of the width tall, between the classic phone and tablet heights.
    const int w = std::max(1, width);
    return {Kind::AnchoredAdaptive, w, std::clamp(w / 15, 50, 90)};
}

AdSize AdSize::AnchoredAdaptiveFullWidth() { return AnchoredAdaptive(Screen::width()); }

}  // namespace st
