#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace st {

// Something the renderer draws in a UI rect (Image, Text). A graphic with raycastTarget is
// what a pointer hits; the hit then goes up the hierarchy to the nearest Button.
//
// Scene fields (on every graphic): color, raycastTarget.
class Graphic : public Component {
public:
    ~Graphic() override = 0;  // abstract: only its kinds (Image, Text) go on objects

    Color color;
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a);  // clamped to 0..1
    // This graphic's alpha times the alpha of every CanvasGroup above it: what is drawn.
    float effectiveAlpha() const;

    bool wantsFrameCalls() const override { return false; }

protected:
    Graphic() = default;
};

}  // namespace st
