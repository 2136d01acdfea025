#include "garage/stickerscustomization.h"

#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(stickerscustomization) {
    t.field("tailstickers", &stickerscustomization::tailstickers);
    t.field("wingstickersleft", &stickerscustomization::wingstickersleft);
    t.field("wingstickersright", &stickerscustomization::wingstickersright);
    t.method("removetail", &stickerscustomization::removetail);
    t.method("removeleftwing", &stickerscustomization::removeleftwing);
    t.method("removerightwing", &stickerscustomization::removerightwing);
    t.method("AlltailStickersOff", &stickerscustomization::AlltailStickersOff);
    t.method("AllleftwingStickersOff", &stickerscustomization::AllleftwingStickersOff);
    t.method("AllrightwingStickersOff", &stickerscustomization::AllrightwingStickersOff);
}

namespace {
void AllOff(const std::vector<Ref<GameObject>>& stickers) {
    for (const auto& s : stickers) SetActive(s, false);
}
}  // namespace

void stickerscustomization::removetail() { PrefStore::SetInt(keys::TailSticker, keys::TailStickerRemoved); }
void stickerscustomization::removeleftwing() { PrefStore::SetInt(keys::LeftWing, keys::LeftWingRemoved); }
void stickerscustomization::removerightwing() { PrefStore::SetInt(keys::RightWing, keys::RightWingRemoved); }
void stickerscustomization::AlltailStickersOff() { AllOff(tailstickers); }
void stickerscustomization::AllleftwingStickersOff() { AllOff(wingstickersleft); }
void stickerscustomization::AllrightwingStickersOff() { AllOff(wingstickersright); }

}  // namespace st
