#include "garage/selectedbtnonoff.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(selectedbtnonoff) {
    t.field("selectedbtns", &selectedbtnonoff::selectedbtns);
    t.method("noflagsselected", &selectedbtnonoff::noflagsselected);
    t.method("FrontRightselected", &selectedbtnonoff::FrontRightselected);
    t.method("FrontLeftselected", &selectedbtnonoff::FrontLeftselected);
    t.method("BackRightselected", &selectedbtnonoff::BackRightselected);
    t.method("BackLeftselected", &selectedbtnonoff::BackLeftselected);
}

void selectedbtnonoff::Highlight(int button) {
    for (const auto& b : selectedbtns) SetActive(b, false);
    if (button < static_cast<int>(selectedbtns.size())) SetActive(selectedbtns[static_cast<size_t>(button)], true);
}

}  // namespace st
