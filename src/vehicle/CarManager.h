#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace st {

// The player's car in a gameplay scene: picks the car chosen in the garage, binds it to the
// chase camera and the level, and adds the game's driving layer: nitro, the air-time bonus,
// the flight camera, brake and reverse pedals, the two-wheel balance assist and the jumps.
class CarManager : public Component {
public:
    static Ref<CarManager> instance;

    Ref<GameObject> NitroCircle;
    Ref<GameObject> AirTimeBonusObject;
    Ref<GameObject> nitroSound;
    Ref<GameObject> airParticle;
    Ref<GameObject> BrakeLights;
    Ref<GameObject> FlameParticles;
    std::vector<Ref<GameObject>> flames;
    std::vector<Ref<GameObject>> brakeLights;
    std::vector<Ref<GameObject>> coinsPickupparticles;
    std::vector<Ref<VehicleController>> activePlayerVehicles;
    int currentCar = 1;
    float TotalAirbonus = 0;
    float AirTime = 0;
    float AirTimeBonus = 0;
    float startingacceleration = 0;
    float nitroAcceleration = 0;
    float nitroPush = 2.5f;  // m/s² along the car while nitro burns with a wheel on the road
    float maxTPSDistanceonground = 5.9f;
    float sphereRadius = 1.0f;
    bool extraBrake = true;
    bool insAir = false;
    bool isNitro = false;
    bool cangiveAirBonus = false;
    bool canUseNitro = true;
    Ref<Text> currentSpeedText;
    Ref<Component> nosAniomator;  // the nitro HUD animation; only its enabled switch is used
    Ref<Transform> CarBodyTransform;
    Ref<RectTransform> brakePedal;
    Ref<RectTransform> reversePadal;
    Ref<Rigidbody> playerRigidBody;
    Ref<VehicleController> activePlayerVehicle;
    Ref<Image> NosFillImage;
    Ref<ChaseCamera> mainCamera;
    int sphereLayerMask = -1;
    int jumpCount = 0;
    bool isInSpam = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetCanReverse(bool can);
    void SetBrakeLights(bool can);
    void Nitro(bool can);
    void JumpForward();
    void JumpBackward();
    void ResetCar();
    void ResetCarmy();
    void GearChange();

private:
    ChaseCamera* Camera() const;
    void Pedal(const Ref<RectTransform>& pedal, bool can);
    void Jump(const Vec3& acceleration);
    Routine SpamCheck();
    void FadeBonusTexts(float alpha, float duration);
    void StepNitro();
    void StepGroundOrAir(bool onGround);
    void StepBalanceAssist();

    float bonusTextAlphaTarget_ = -1;  // the fade in flight, so a held state does not restart it
};

}  // namespace st
