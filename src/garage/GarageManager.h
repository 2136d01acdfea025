#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The garage screen of the main menu: shows the cars one at a time, buys a locked car with
// coins and makes the shown car the one used in play. Car n is entry n - 1 of every array.
class GarageManager : public Component {
public:
    static Ref<GarageManager> instance;

    int carIndex = 1;  // the car shown, 1-based
    std::vector<Ref<GameObject>> Cars;        // the models on the turntable
    std::vector<Ref<GameObject>> CarsPanels;  // each car's information panel
    std::vector<Ref<GameObject>> CarLocks;    // each car's lock overlay (with its buy control)
    std::vector<int> CarPrices;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void ChangeCar(int index);
    void SetCar(int car);
    void BuyCar(int index);
    void SetCurrentCarPlayerPref();
    void UnlockCars();

    int carCount() const { return static_cast<int>(Cars.size()); }
};

}  // namespace st
