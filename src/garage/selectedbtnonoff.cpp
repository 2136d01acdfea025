/*
 * Lights one corner button of the flag screen at a time; the five methods registered here differ
 * just in the index they pass to Highlight.
 */
#include "garage/selectedbtnonoff.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(selectedbtnonoff) {
    t.Field("selectedbtns", &selectedbtnonoff::selectedbtns);
    t.Method("noflagsselected", &selectedbtnonoff::noflagsselected);
    t.Method("FrontRightselected", &selectedbtnonoff::FrontRightselected);
    t.Method("FrontLeftselected", &selectedbtnonoff::FrontLeftselected);
    t.Method("BackRightselected", &selectedbtnonoff::BackRightselected);
    t.Method("BackLeftselected", &selectedbtnonoff::BackLeftselected);
}

void selectedbtnonoff::Highlight(int button) {
    // Everything goes dark first, so an index past the list, such as 4 with three buttons, leaves
    // none lit.
    for (const auto& b : selectedbtns) SetActive(b, false);
    if (button < static_cast<int>(selectedbtns.size())) SetActive(selectedbtns[static_cast<size_t>(button)], true);
}

}  // namespace st
