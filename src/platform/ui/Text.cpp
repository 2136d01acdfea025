/*
 * Registers the label's scene fields and keeps its font size at 1 or more.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Text) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    // Goes through the setter, so loaded sizes get the same lower limit.
    t.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("font", &Text::font);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("glowColor", &Text::glowColor);
}

void Text::SetFontSize(int size) { fontSize_ = std::max(1, size); }

}  // namespace st
