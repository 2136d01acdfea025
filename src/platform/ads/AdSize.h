#pragma once

namespace st {

// Size of a banner view in screen pixels.
struct AdSize {
    enum class Kind { AnchoredAdaptive, MediumRectangle };
    Kind kind = Kind::MediumRectangle;
    int width = 300;
    int height = 250;

    // Full width of the screen in its current orientation, with a height that suits it.
    static AdSize AnchoredAdaptiveFullWidth();
    static AdSize AnchoredAdaptive(int width);
    static AdSize MediumRectangle() { return {}; }
};

}  // namespace st
