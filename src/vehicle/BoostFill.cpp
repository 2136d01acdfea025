/*
 * Steps the gauge's fill in Update; a missing image is logged in Start and then skipped.
 */
#include "vehicle/BoostFill.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(BoostFill) {
    t.Field("FillInc", &BoostFill::FillInc);
    t.Field("boostFillimage", &BoostFill::boostFillimage);
}

void BoostFill::Start() {
    if (!boostFillimage)
        Log::Error("BoostFill on \"" + gameObject().path() + "\": no boostFillimage to fill");
}

void BoostFill::Update() {
    Image* gauge = boostFillimage.get();
    // Tested before the step, so a fill just under 0.99 still gets one last increment past it.
    if (gauge && gauge->fillAmount() <= kFillUpTo) gauge->SetFillAmount(gauge->fillAmount() + FillInc);
}

}  // namespace st
