/*
 * Sorts the car's trigger entries by tag into coin, refill and water. A coin only flashes the HUD
 * here; a refill tops up the nitro reserve once per pickup; water is counted in and out, and a
 * fresh dip either rights the car or fails the level. The reset count a and the overlap count
 * inWater_ carry the water state between calls.
 */
#include "vehicle/coinsanimation.h"

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MeshRenderer.h"
#include "shell/PrefKeys.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(coinsanimation) {
    t.Field("uicoinsanimation", &coinsanimation::uicoinsanimation);
    t.Field("canvas1", &coinsanimation::canvas1);
    t.Field("canvas2", &coinsanimation::canvas2);
    t.Field("a", &coinsanimation::a);
    t.Field("carNoz", &coinsanimation::carNoz);
    t.Field("NosFill", &coinsanimation::NosFill);
    t.Field("NosEffect", &coinsanimation::NosEffect);
    t.Field("NosSound", &coinsanimation::NosSound);
    t.Method("Start", &coinsanimation::Start);
}

// Doubles as the delayed hide after a coin, so anything added here also runs again after each coin
// flash.
void coinsanimation::Start() {
    SetActive(uicoinsanimation, false);
    carNoz = gameObject().GetComponent<VehicleController>();
}

void coinsanimation::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("coin")) {
        SetActive(uicoinsanimation, true);
        Invoke("Start", kCoinFlashSeconds);
    }
    if (other.CompareTag("refill")) Refill(other.gameObject());
    // The entry is counted before the preference is read, so inWater_ follows the overlaps in
    // every mode. Only the collider that raises it from 0 can trigger the dip.
    if (other.CompareTag("Water") && inWater_++ == 0 &&
        PrefStore::GetInt(keys::FreeMode, keys::FreeModeDefaultInWaterRule) == 1)
        Water();
}

void coinsanimation::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Water") && inWater_ > 0) --inWater_;
}

// Exits are not reported to a switched-off car; it starts out of the water when back on.
void coinsanimation::OnDisable() { inWater_ = 0; }

void coinsanimation::Refill(GameObject& pickup) {
    // Entries whose pickup is gone are dropped first, which keeps the list from growing over a
    // long run.
    std::erase_if(refilledFrom_, [](const Ref<GameObject>& r) { return !r; });
    for (const Ref<GameObject>& r : refilledFrom_)
        if (r.get() == &pickup) return;
    // Recorded before the effects, because the pickup object outlives this call by kRefillLinger
    // seconds and another car collider may still report it.
    refilledFrom_.emplace_back(&pickup);

    // The pickup stops colliding and disappears at once, although its object is destroyed later.
    if (auto* capsule = pickup.GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    if (auto* mesh = pickup.GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (VehicleController* car = carNoz.get())
        car->nitro += kRefillReserve;
    else
        Log::Error("coinsanimation on \"" + gameObject().path() + "\": no VehicleController on the car; nitro reserve not refilled");
    // The gauge is set to full whatever the reserve was, while the reserve itself is added to: 30
    // becomes 130.
    if (Image* gauge = NosFill.get()) gauge->SetFillAmount(1);
    Runtime* rt = Runtime::current();
    if (NosEffect)
        if (GameObject* fx = Instantiate(NosEffect, transform().position(), Quat(1, 0, 0, 0)))
            if (rt) rt->Destroy(fx, kRefillLinger);
    if (AudioSource* source = NosSound.get()) source->PlayOneShot(source->clip);
    if (rt) rt->Destroy(&pickup, kRefillLinger);
}

void coinsanimation::Water() {
    // With two forgiven dips, a = 0 and a = 1 right the car; at a = 2 the level fails. The dip is
    // used up even if there is no CarManager.
    if (a < kForgivenDips) {
        if (CarManager* cm = CarManager::instance.get())
            cm->ResetCarmy();
        else
            Log::Error("coinsanimation on \"" + gameObject().path() + "\": no CarManager in the scene to right the car");
        ++a;
        return;
    }
    SetActive(canvas1, false);
    SetActive(canvas2, false);
    if (LevelManager* lm = LevelManager::instance.get())
        lm->LevelFailed();
    else
        Log::Error("coinsanimation on \"" + gameObject().path() + "\": no LevelManager in the scene to fail the level");
}

}  // namespace st
