/*
 * Animates a displayed integer from its present value to a target, one step per frame, inside a
 * coroutine. StartCount keeps the handle of the running count, which writes score and then has
 * Show copy it to the text. Instance looks the component up on first use and keeps it until
 * OnDestroy.
 */
#include "level/ScoreCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

Ref<ScoreCounter> ScoreCounter::instance_;

ST_COMPONENT(ScoreCounter) {
    t.Field("score", &ScoreCounter::score);
    t.Field("txt", &ScoreCounter::txt);
}

ScoreCounter* ScoreCounter::Instance() {
    if (!instance_)
        if (Runtime* rt = Runtime::current()) instance_ = rt->FindObjectOfType<ScoreCounter>();
    return instance_.get();
}

void ScoreCounter::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void ScoreCounter::StartCount(int Target, float duration) {
    // Two counts at once would both write score each frame.
    StopCoroutine(counting_);
    counting_ = StartCoroutine(Count(Target, duration));
}

void ScoreCounter::Show() {
    if (Text* t = txt.get()) t->text = std::to_string(score);
}

Routine ScoreCounter::Count(int target, float duration) {
    const int start = score;
    float timer = 0;
    while (timer <= duration) {
        // With start 0, target 100 and duration 2, a timer of 0.5 gives 0.25 and shows 25. A
        // duration of 0 gives 1 instead of a division by zero.
        const float f = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
        // The span in double: from a low start to a high target it does not fit an int.
        score = static_cast<int>(std::trunc(start + (static_cast<double>(target) - start) * f));
        Show();
        co_await NextFrame();
        timer += Time::deltaTime();
    }
    // The loop can end before a pass at fraction 1, so the exact target is set here; a negative
    // duration comes straight to this line.
    score = target;
    Show();
}

}  // namespace st
