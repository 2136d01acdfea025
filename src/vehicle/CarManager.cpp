/*
 * Sets up the chosen car, then drives its nitro, camera and air bonus from the physics step. Awake
 * applies the saved modes to cars and driving buttons; Start picks the car and connects the
 * callbacks through which gear changes and the reverse button reach this object. In FixedUpdate
 * the nitro step runs before the ground-or-air step, which reads the camera distance it left, and
 * the balance assist comes last. Nitro only sets a flag for the next physics step, while pedals
 * and jumps act on the body at once. Without an active car FixedUpdate does nothing.
 */
#include "vehicle/CarManager.h"

#include <algorithm>
#include <cmath>

#include "audio_env/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/WheelCollider.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "shell/GameMode.h"
#include "shell/LevelsMode.h"
#include "shell/PrefKeys.h"

namespace st {

Ref<CarManager> CarManager::instance;

ST_COMPONENT(CarManager) {
    t.Order(-60);  // writes torque, top speed and gas before the car's controller reads them
    t.Field("NitroCircle", &CarManager::NitroCircle);
    t.Field("AirTimeBonusObject", &CarManager::AirTimeBonusObject);
    t.Field("nitroSound", &CarManager::nitroSound);
    t.Field("airParticle", &CarManager::airParticle);
    t.Field("BrakeLights", &CarManager::BrakeLights);
    t.Field("FlameParticles", &CarManager::FlameParticles);
    t.Field("flames", &CarManager::flames);
    t.Field("brakeLights", &CarManager::brakeLights);
    t.Field("coinsPickupparticles", &CarManager::coinsPickupparticles);
    t.Field("activePlayerVehicles", &CarManager::activePlayerVehicles);
    t.Field("currentCar", &CarManager::currentCar);
    t.Field("TotalAirbonus", &CarManager::TotalAirbonus);
    t.Field("AirTime", &CarManager::AirTime);
    t.Field("AirTimeBonus", &CarManager::AirTimeBonus);
    t.Field("startingacceleration", &CarManager::startingacceleration);
    t.Field("nitroAcceleration", &CarManager::nitroAcceleration);
    t.Field("nitroPush", &CarManager::nitroPush);
    t.Field("maxTPSDistanceonground", &CarManager::maxTPSDistanceonground);
    t.Field("sphereRadius", &CarManager::sphereRadius);
    t.Field("extraBrake", &CarManager::extraBrake);
    t.Field("insAir", &CarManager::insAir);
    t.Field("isNitro", &CarManager::isNitro);
    t.Field("cangiveAirBonus", &CarManager::cangiveAirBonus);
    t.Field("canUseNitro", &CarManager::canUseNitro);
    t.Field("currentSpeedText", &CarManager::currentSpeedText);
    t.Field("nosAniomator", &CarManager::nosAniomator);
    t.Field("CarBodyTransform", &CarManager::CarBodyTransform);
    t.Field("brakePedal", &CarManager::brakePedal);
    t.Field("reversePadal", &CarManager::reversePadal);
    t.Field("playerRigidBody", &CarManager::playerRigidBody);
    t.Field("activePlayerVehicle", &CarManager::activePlayerVehicle);
    t.Field("NosFillImage", &CarManager::NosFillImage);
    t.Field("mainCamera", &CarManager::mainCamera);
    t.Field("sphereLayerMask", &CarManager::sphereLayerMask);
    t.Field("jumpCount", &CarManager::jumpCount);
    t.Field("isInSpam", &CarManager::isInSpam);
    t.Method("SetCanReverse", &CarManager::SetCanReverse);
    t.Method("SetBrakeLights", &CarManager::SetBrakeLights);
    t.Method("Nitro", &CarManager::Nitro);
    t.Method("JumpForward", &CarManager::JumpForward);
    t.Method("JumpBackward", &CarManager::JumpBackward);
    t.Method("ResetCar", &CarManager::ResetCar);
    t.Method("ResetCarmy", &CarManager::ResetCarmy);
    t.Method("GearChange", &CarManager::GearChange);
}

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The clamp makes a long frame land on the target instead of passing it: with t = 1.5 the result
// is b.
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
}  // namespace

// The menu's mode choice sets what the scene's cars and driving controls do differently: the
// free stunt mode runs a heavier car whatever the editor says, and the brake-while-turning hook
// works only in the free mode.
constexpr float kFreeStuntMass = 1350;

void CarManager::Awake() {
    instance = this;
    Runtime* rt = Runtime::current();
    if (!rt) return;
    const bool freeStunt = PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault) == static_cast<int>(LevelsMode::FreeStunt);
    for (VehicleController* car : rt->FindObjectsOfType<VehicleController>(true))
        car->massOverride = freeStunt ? kFreeStuntMass : 0;
    const bool brakeWhileTurning = PrefStore::GetInt(keys::FreeMode, keys::FreeModeDefaultInBrakeTurnHook) == 1;
    for (DrivingButtons* b : rt->FindObjectsOfType<DrivingButtons>(true)) b->brakeWhileTurning = brakeWhileTurning;
}

// Clears `instance` only if it still points here, so a manager that has already taken over is
// kept. The static reverse hook is dropped only when no LevelManager is registered.
void CarManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (VehicleController::canReverse && !LevelManager::instance) VehicleController::canReverse = nullptr;
}

// A LevelManager's camera wins even when it is unset: the result is then null, with no fallback to
// this object's own camera, so callers check it.
ChaseCamera* CarManager::Camera() const {
    if (LevelManager* lm = LevelManager::instance.get()) return lm->mainCamera.get();
    return mainCamera.get();
}

void CarManager::Start() {
    if (Component* a = nosAniomator.get()) a->SetEnabled(false);
    if (Image* fill = NosFillImage.get()) fill->SetFillAmount(1);

    const int n = static_cast<int>(activePlayerVehicles.size());
    currentCar = PrefStore::GetInt(keys::CurrentCar, keys::CurrentCarDefault);
    // `currentCar` counts from 1. An out-of-range value is replaced in memory only, not in the
    // saved preference. With no cars, the next check returns before anything is indexed.
    if (currentCar < 1 || currentCar > n) {
        // A profile from a build with more cars, or a hand-edited one: fall back to the first car.
        Log::Warning("CarManager: \"CurrentCar\" " + std::to_string(currentCar) + " is not one of the " +
                     std::to_string(n) + " cars; using car 1");
        currentCar = 1;
    }
    if (n == 0) {
        Log::Error("CarManager on \"" + gameObject().path() + "\": no cars are set");
        return;
    }
    // One index serves the parallel lists: a saved 3 reads entry 2. A list that is too short
    // leaves its target unchanged.
    const size_t i = static_cast<size_t>(currentCar - 1);
    if (i < flames.size()) FlameParticles = flames[i];
    if (i < brakeLights.size()) BrakeLights = brakeLights[i];
    activePlayerVehicle = activePlayerVehicles[i];
    VehicleController* car = activePlayerVehicle.get();
    if (!car) {
        Log::Error("CarManager: car " + std::to_string(currentCar) + " is missing from the scene");
        return;
    }
    playerRigidBody = car->body();
    car->gameObject().SetActive(true);
    for (int w = 0; w < VehicleController::WheelCount; ++w)
        if (WheelCollider* wc = car->wheel(static_cast<VehicleController::Wheel>(w))) wc->SetEnabled(true);
    VehicleRegistry::SetActivePlayerVehicle(car);

    TotalAirbonus = 0;
    AirTime = 0;
    // Must be read before the first StepNitro, which overwrites `engineTorque`; reading it during
    // a burn would make the tripled value the new base. A torque of 500 gives 1500 under nitro,
    // whatever `nitroAcceleration` held before.
    startingacceleration = car->engineTorque;
    nitroAcceleration = 3 * startingacceleration;
    // The callbacks hold a Ref and test it on every call, because the car or the buttons may
    // outlive this manager.
    Ref<CarManager> self = this;
    car->onGearChange = [self] {
        if (CarManager* m = self.get()) m->GearChange();
    };
    VehicleController::canReverse = [] { return LevelManager::canGoReverseNow; };
    if (DrivingButtons* db = DrivingButtons::instance())
        db->setCanReverse = [self](bool can) {
            if (CarManager* m = self.get()) m->SetCanReverse(can);
        };

    ChaseCamera* cam = nullptr;
    if (LevelManager* lm = LevelManager::instance.get()) {
        if (i < coinsPickupparticles.size()) lm->coinsPickupParticle = coinsPickupparticles[i];
        cam = lm->mainCamera.get();
        if (cam) cam->verticalOrbitAngle = 0;
        lm->PlayerTransform = &car->transform();
    } else {
        cam = mainCamera.get();
    }
    if (cam) {
        cam->target = &car->transform();
        cam->playerCar = car;
        cam->Snap();
    }
}

void CarManager::FixedUpdate() {
    VehicleController* car = activePlayerVehicle.get();
    if (!car) return;
    // 1. the ground probe: no bonus while the car skims close over something
    cangiveAirBonus = !Physics::CheckSphere(car->transform().position(), sphereRadius, sphereLayerMask);
    StepNitro();
    // One wheel on the ground is enough; the car counts as airborne only when all wheels are off.
    bool onGround = false;
    for (int w = 0; w < VehicleController::WheelCount; ++w)
        onGround = onGround || car->isGrounded(static_cast<VehicleController::Wheel>(w));
    StepGroundOrAir(onGround);
    StepBalanceAssist();
}

// Burns 0.01 of the gauge per physics step, so a full gauge lasts about 100 steps if nothing
// refills it. Without a gauge, fill reads 0 and the burn branch is never entered, which is why
// that branch uses `gauge` without a check.
void CarManager::StepNitro() {
    VehicleController* car = activePlayerVehicle.get();
    Image* gauge = NosFillImage.get();
    const float fill = gauge ? gauge->fillAmount() : 0;
    if (canUseNitro && isNitro && fill > 0) {
        if (fill <= 0.01f) canUseNitro = false;  // this step still burns
        gauge->SetFillAmount(fill - 0.01f);
        SetActive(NitroCircle, true);
        SetActive(FlameParticles, true);
        SetActive(airParticle, true);
        SetActive(nitroSound, true);
        if (Component* a = nosAniomator.get()) a->SetEnabled(true);
        maxTPSDistanceonground = 9;
        // Raises the gas to full while burning, so nitro drives the car even when the gas isn't
        // pressed.
        if (VehicleController* active = VehicleRegistry::activePlayerVehicle())
            if (active->gasValue() < 1) active->SetGas(1);
        car->maxSpeed = 880;
        car->engineTorque = nitroAcceleration;
        // The tyres of a launching car already pass all the grip they have, so more torque alone
        // adds little there: the bottle also pushes the car along while it is on the road.
        if (car->groundedWheels > 0)
            if (Rigidbody* body = playerRigidBody.get())
                body->AddForce(car->transform().forward() * nitroPush, ForceMode::Acceleration);
        return;
    }
    // After running dry, nitro stays locked until the gauge passes 0.1: refilled to 0.05 it still
    // refuses, at 0.11 it works again. Without the gap, a refilling gauge would fire short bursts
    // while the button is held.
    if (fill > 0.1f) canUseNitro = true;
    SetActive(NitroCircle, false);
    SetActive(FlameParticles, false);
    SetActive(airParticle, false);
    SetActive(nitroSound, false);
    if (Component* a = nosAniomator.get()) a->SetEnabled(false);
    // Rewritten on every step without nitro, so a top speed or torque set on the car from
    // elsewhere doesn't last; the normal torque comes from `startingacceleration`.
    car->maxSpeed = 440;
    car->engineTorque = startingacceleration;
    const bool difficult = LevelManager::instance && LevelManager::instance->mode == static_cast<int>(GameMode::Difficult);
    maxTPSDistanceonground = difficult ? 8.0f : 5.9f;
    if (ChaseCamera* cam = Camera()) cam->height = difficult ? 3.0f : 1.3f;
}

// StepGroundOrAir asks for the same fade step after step; remembering the last target starts a
// tween only when the target changes, instead of restarting it each time.
void CarManager::FadeBonusTexts(float alpha, float duration) {
    if (bonusTextAlphaTarget_ == alpha) return;  // already fading there
    bonusTextAlphaTarget_ = alpha;
    if (LevelManager* lm = LevelManager::instance.get()) {
        if (Text* t = lm->AirTimeBonusText.get()) Tweens::Fade(*t, alpha, duration);
        if (Text* t = lm->AirTimeText.get()) Tweens::Fade(*t, alpha, duration);
    }
}

// Eases the camera by a share of the remaining gap: with dt at 0.02, a distance of 8 heading for
// 5.9 closes 4% of it and becomes 7.916.
void CarManager::StepGroundOrAir(bool onGround) {
    Rigidbody* body = playerRigidBody.get();
    ChaseCamera* cam = Camera();
    const float dt = Time::smoothDeltaTime();
    LevelManager* lm = LevelManager::instance.get();
    if (onGround) {
        if (body) body->SetConstraints(0);
        if (cam) {
            cam->verticalOrbitAngle = lerp(cam->verticalOrbitAngle, 0, 3 * dt);
            cam->distance = lerp(cam->distance, maxTPSDistanceonground, 2 * dt);
        }
        insAir = false;
        if (body) body->SetAngularDrag(0.1f);
        AirTimeBonus = 0;
        FadeBonusTexts(0, 0.25f);
        if (SoundManager* s = SoundManager::instance.get())
            if (AudioSource* src = s->mainAudioSource.get()) src->SetPitch(1);
        if (cam) cam->minimumFOV = 42;
        SetActive(AirTimeBonusObject, false);
        return;
    }
    insAir = true;
    if (body) body->SetAngularDrag(0.8f);
    const bool started = lm && lm->isGameStarted;
    if (started && cam) {
        cam->distance = lerp(cam->distance, 8, 3 * dt);
        cam->verticalOrbitAngle = lerp(cam->verticalOrbitAngle, 30, 2 * dt);
    }
    if (cam) cam->minimumFOV = 75;
    // `started` is true only with a LevelManager, so passing this test also allows `lm` to be used
    // unchecked below. Returning here pauses the count without clearing the bonus.
    if (!started || !cangiveAirBonus ||
        PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefaultInClearAndAirBonus) == 3)
        return;
    // The bonus grows by 5, so 45 is the first value to show: the ninth award, after about 2.7 s
    // of counted air time. The texts react one step after the coin sound, since this test precedes
    // the award.
    if (AirTimeBonus > 40) {
        FadeBonusTexts(1, 0.5f);
        SetActive(AirTimeBonusObject, true);
    } else {
        FadeBonusTexts(0, 0.25f);
        SetActive(AirTimeBonusObject, false);
    }
    AirTime += Time::fixedDeltaTime();
    // The tolerance absorbs rounding: repeated float steps of 0.02 can add up to slightly under
    // 0.3, which would delay the award by a step.
    if (AirTime >= 0.3f - 1e-6f) {
        AirTime = 0;
        AirTimeBonus += 5;
        TotalAirbonus += 5;
        if (AirTimeBonus > 40)
            if (SoundManager* s = SoundManager::instance.get()) s->PlayCoinCollectingSoundRandomPitch();
    }
    if (Text* t = lm->AirTimeBonusText.get()) t->text = "+" + std::to_string(static_cast<int>(AirTimeBonus));
}

// Acts only when both wheels of one side are down, both of the other are up, and the input for the
// grounded side is exactly 1. The turn repeats each physics step while that holds.
void CarManager::StepBalanceAssist() {
    VehicleController* car = activePlayerVehicle.get();
    DrivingButtons* db = DrivingButtons::instance();
    if (!car || !db) return;
    using W = VehicleController::Wheel;
    const bool fl = car->isGrounded(W::FrontLeft), fr = car->isGrounded(W::FrontRight);
    const bool rl = car->isGrounded(W::RearLeft), rr = car->isGrounded(W::RearRight);
    if (fr && rr && !fl && !rl && db->rightInput == 1.0f)
        car->transform().Rotate(Vec3(0, 0, -2));
    else if (fl && rl && !fr && !rr && db->leftInput == 1.0f)
        car->transform().Rotate(Vec3(0, 0, 2));
}

void CarManager::LateUpdate() {
    if (Text* t = currentSpeedText.get())
        if (VehicleController* car = activePlayerVehicle.get())
            t->text = std::to_string(static_cast<int>(car->currentSpeed));
}

// Shared by the brake and reverse pedals. Drag is chosen once, at the press: 1 on the ground or
// 0.5 in the air, 3 or 1 with `extraBrake`. With `direction` at -1 a press leaves drag alone,
// though lights and pedal still respond. Release sets 0.05 in any case.
void CarManager::Pedal(const Ref<RectTransform>& pedal, bool can) {
    SetActive(BrakeLights, can);
    Rigidbody* body = playerRigidBody.get();
    VehicleController* car = activePlayerVehicle.get();
    if (can) {
        if (RectTransform* r = pedal.get()) Tweens::AnchorPos(*r, Vec2(-10, -10), 0.25f);
        if (body && !(car && car->direction == -1)) {
            if (insAir)
                body->SetDrag(extraBrake ? 1.0f : 0.5f);
            else
                body->SetDrag(extraBrake ? 3.0f : 1.0f);
        }
    } else {
        if (RectTransform* r = pedal.get()) Tweens::AnchorPos(*r, Vec2(0, 0), 0.15f);
        if (body) body->SetDrag(0.05f);
    }
}

void CarManager::SetCanReverse(bool can) {
    Pedal(reversePadal, can);
    LevelManager::canGoReverseNow = can;
}

void CarManager::SetBrakeLights(bool can) { Pedal(brakePedal, can); }

void CarManager::Nitro(bool can) { isNitro = can; }

// Three jumps are accepted, at counts 0, 1 and 2. The fourth is refused and starts the cooldown
// that resets the count; time alone doesn't reset it.
void CarManager::Jump(const Vec3& acceleration) {
    if (jumpCount > 2) {
        StartCoroutine(SpamCheck());
        return;
    }
    if (Rigidbody* body = playerRigidBody.get()) body->AddForce(acceleration, ForceMode::Acceleration);
    ++jumpCount;
}

void CarManager::JumpForward() { Jump(Vec3(0, 150, 75)); }
void CarManager::JumpBackward() { Jump(Vec3(0, 150, -75)); }

Routine CarManager::SpamCheck() {
    // Jumps refused during the wait start further coroutines that end here at once, so the lockout
    // isn't extended. The wait uses real time, so a frozen time scale doesn't hold it up.
    if (isInSpam) co_return;
    isInSpam = true;
    co_await WaitForSecondsRealtime(3);
    isInSpam = false;
    jumpCount = 0;
}

void CarManager::ResetCar() {
    if (VehicleController* car = activePlayerVehicle.get()) car->ResetUprightNow();
}

void CarManager::ResetCarmy() {
    if (VehicleController* car = activePlayerVehicle.get()) car->ResetUprightShifted();
}

void CarManager::GearChange() {
    if (Transform* body = CarBodyTransform.get())
        Tweens::ShakePosition(*body, 0.125f, Vec3(0, 0.05f, 0), 10, 90, false, true);
}

}  // namespace st
