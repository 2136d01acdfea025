#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Text) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.property("fontSize", &Text::fontSize, &Text::SetFontSize);
    t.field("alignment", &Text::alignment);
    t.field("font", &Text::font);
}

void Text::SetFontSize(int size) { fontSize_ = std::max(1, size); }

}  // namespace st
