/*
 * Takes stickers off the garage cars in two independent halves. The remove methods write a removed
 * marker to the preferences and touch no object, while the methods ending in StickersOff hide the
 * listed objects and store nothing. Clearing a part both on screen and in the profile therefore
 * needs the two calls for that part.
 */
#include "garage/stickerscustomization.h"

#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(stickerscustomization) {
    t.Field("tailstickers", &stickerscustomization::tailstickers);
    t.Field("wingstickersleft", &stickerscustomization::wingstickersleft);
    t.Field("wingstickersright", &stickerscustomization::wingstickersright);
    t.Method("removetail", &stickerscustomization::removetail);
    t.Method("removeleftwing", &stickerscustomization::removeleftwing);
    t.Method("removerightwing", &stickerscustomization::removerightwing);
    t.Method("AlltailStickersOff", &stickerscustomization::AlltailStickersOff);
    t.Method("AllleftwingStickersOff", &stickerscustomization::AllleftwingStickersOff);
    t.Method("AllrightwingStickersOff", &stickerscustomization::AllrightwingStickersOff);
}

namespace {
void AllOff(const std::vector<Ref<GameObject>>& stickers) {
    for (const auto& s : stickers) SetActive(s, false);
}
}  // namespace

// The marker is a stored value, not a deleted key, so a later read finds it instead of falling
// back to a default.
void stickerscustomization::removetail() { PrefStore::SetInt(keys::TailSticker, keys::TailStickerRemoved); }
void stickerscustomization::removeleftwing() { PrefStore::SetInt(keys::LeftWing, keys::LeftWingRemoved); }
void stickerscustomization::removerightwing() { PrefStore::SetInt(keys::RightWing, keys::RightWingRemoved); }
void stickerscustomization::AlltailStickersOff() { AllOff(tailstickers); }
void stickerscustomization::AllleftwingStickersOff() { AllOff(wingstickersleft); }
void stickerscustomization::AllrightwingStickersOff() { AllOff(wingstickersright); }

}  // namespace st
