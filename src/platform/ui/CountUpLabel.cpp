/*
 * Each frame, parses the source Text and, when its number differs from the current target, starts
 * an eased count from the number on show to the new one. Show writes both shown_ and the label's
 * own text, so the next count can start from what was last displayed.
 */
#include "platform/ui/CountUpLabel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace st {
namespace {
// The whole string must be an integer: "12 km" stops before the end and is refused, as is a number
// too large for long long.
bool ReadNumber(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}
}  // namespace

ST_COMPONENT(CountUpLabel) {
    t.Field("source", &CountUpLabel::source);
    t.Field("duration", &CountUpLabel::duration);
}

void CountUpLabel::OnEnable() {
    // Each showing counts up from zero again.
    from_ = target_ = shown_ = 0;
    counting_ = false;
    Show(0);
}

void CountUpLabel::Show(long long value) {
    Text* own = gameObject().GetComponent<Text>();
    if (!own) return;
    shown_ = value;
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    own->text.assign(buf, ec == std::errc() ? p : buf);  // short: stays in the string's own buffer
}

void CountUpLabel::Update() {
    const Text* src = source.get();
    if (!src) return;
    long long value = 0;
    if (!ReadNumber(src->text, value)) {
        if (Text* own = gameObject().GetComponent<Text>(); own && own->text != src->text) own->text = src->text;
        return;
    }
    if (value != target_) {
        // Starting from shown_ keeps the label from jumping when the target changes in the middle
        // of a count.
        from_ = shown_;
        target_ = value;
        elapsed_ = 0;
        counting_ = true;
    }
    if (!counting_) return;
    elapsed_ += Time::unscaledDeltaTime();
    // A duration of zero or less finishes in this same frame.
    const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    // Fast at first, slow at the end: halfway through the time, 0 to 200 already shows 150.
    const float eased = 1 - (1 - t) * (1 - t);
    const long long now = from_ + std::llround(static_cast<double>(target_ - from_) * eased);
    if (now != shown_) Show(now);
    if (t >= 1) counting_ = false;
}

}  // namespace st
