/*
 * Plays the celebration as a single coroutine begun in Start: dance and fireworks at 1 second, the
 * cheer at 1.2, with an unset reference skipping just its own step.
 */
#include "level/DancingCharacter.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(DancingCharacter) {
    t.Field("character", &DancingCharacter::character);
    t.Field("cheerSound", &DancingCharacter::cheerSound);
    t.Field("fireworks", &DancingCharacter::fireworks);
}

void DancingCharacter::Start() { StartCoroutine(Celebrate()); }

Routine DancingCharacter::Celebrate() {
    co_await WaitForSecondsRealtime(1);
    if (Animator* a = character.get()) a->SetTrigger("In");
    if (GameObject* f = fireworks.get()) f->SetActive(true);
    co_await WaitForSecondsRealtime(0.2f);
    if (AudioSource* s = cheerSound.get()) s->Play();
}

}  // namespace st
