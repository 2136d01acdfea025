/*
 * Forwards calls about a whole target, or about every tween, to the TweenSystem, naming objects by
 * id. Without a system the counts are 0 and nothing is tweening.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace st {

int Tween::Kill(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->KillTarget(target.id(), complete) : 0;
}

int Tween::KillAll(bool complete) {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->KillAll(complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    TweenSystem* s = TweenSystem::Get();
    return s && s->IsTweening(target.id());
}

size_t Tween::RunningCount() {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->RunningCount() : 0;
}

}  // namespace st
