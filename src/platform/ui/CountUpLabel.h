#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace st {

class Text;

// Shows the number another Text holds, counted up to it: whenever the source's number changes
// (the clear panel's total, tripled by a video), this object's Text runs from the number it
// shows to the new one over `duration` seconds of unscaled time. The source keeps the true
// value (and can be hidden); text that is not a number is shown as it is.
//
// Scene fields: source (a Text), duration (seconds).
class CountUpLabel final : public Component {
public:
    Ref<Text> source;
    float duration = 1.2f;

    void OnEnable() override;
    void Update() override;
    long long shown() const { return shown_; }

private:
    void Show(long long value);
    long long from_ = 0, target_ = 0, shown_ = 0;
    float elapsed_ = 0;
    bool counting_ = false;
};

}  // namespace st
