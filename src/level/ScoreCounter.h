#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace st {

// A number that counts up (or down) to a target over a few seconds.
class ScoreCounter : public Component {
public:
    int score = 0;
    Ref<Text> txt;

    // The scene's counter: the first ScoreCounter found, kept once found.
    static ScoreCounter* Instance();

    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    // A new count replaces one still running, from the number shown now.
    void StartCount(int Target, float duration);

private:
    Routine Count(int target, float duration);
    void Show();

    static Ref<ScoreCounter> instance_;
    RoutineHandle counting_{};
};

}  // namespace st
