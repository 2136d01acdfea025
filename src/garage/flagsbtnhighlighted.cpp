/*
 * Lights the highlight with the given number after turning every one off, so the button lit before
 * need not be remembered and repeating a number does no harm.
 */
#include "garage/flagsbtnhighlighted.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(flagsbtnhighlighted) {
    t.Field("highlightedimages", &flagsbtnhighlighted::highlightedimages);
    t.Method("selectedflaghighlightedon", &flagsbtnhighlighted::selectedflaghighlightedon);
}

void flagsbtnhighlighted::selectedflaghighlightedon(int a) {
    for (const auto& image : highlightedimages) SetActive(image, false);
    // A number beyond the list leaves every highlight off.
    if (a >= 0 && a < static_cast<int>(highlightedimages.size())) SetActive(highlightedimages[static_cast<size_t>(a)], true);
}

}  // namespace st
