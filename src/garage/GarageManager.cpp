#include "garage/GarageManager.h"

#include <string>

#include "audio_env/SoundManager.h"
#include "menu/MainManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "services/AdsManager.h"
#include "shell/Coins.h"
#include "shell/PrefKeys.h"

namespace st {

Ref<GarageManager> GarageManager::instance;

ST_COMPONENT(GarageManager) {
    t.Field("carIndex", &GarageManager::carIndex);
    t.Field("Cars", &GarageManager::Cars);
    t.Field("CarsPanels", &GarageManager::CarsPanels);
    t.Field("CarLocks", &GarageManager::CarLocks);
    t.Field("CarPrices", &GarageManager::CarPrices);
    t.Method("ChangeCar", &GarageManager::ChangeCar);
    t.Method("SetCar", &GarageManager::SetCar);
    t.Method("BuyCar", &GarageManager::BuyCar);
    t.Method("SetCurrentCarPlayerPref", &GarageManager::SetCurrentCarPlayerPref);
    t.Method("UnlockCars", &GarageManager::UnlockCars);
}

namespace {
void PlaySound(SoundEffect e) {
    if (SoundManager* s = SoundManager::instance.get()) s->Play(e);
}

// Entry `i` of a per-car list, or null past its end (a list shorter than the car count).
template <class T>
const Ref<T>* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void GarageManager::Awake() { instance = this; }

void GarageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GarageManager::Start() {
    const int selected = PrefStore::GetInt(keys::CurrentCar, 0);
    UnlockCars();
    if (selected >= 1 && selected <= carCount()) {
        carIndex = selected;
    } else if (selected != 0) {
        // A profile from a build with more cars, or edited by hand: it names no car here, so
        // the garage opens on car 1 and leaves the profile as it is.
        Log::Warning("GarageManager: \"CurrentCar\" " + std::to_string(selected) + " is not one of the " +
                     std::to_string(carCount()) + " cars");
    }
    // The customization screen dresses the car shown, and the shown car's panel (price, lock,
    // buy) goes with its model: written and shown after the profile has been read.
    PrefStore::SetInt(keys::CustomizationCurrentCar, carIndex);
    SetCar(carIndex);
}

void GarageManager::UnlockCars() {
    for (int i = 0; i < carCount(); ++i)
        if (PrefStore::GetInt(keys::CarLock(i + 1), keys::CarLockDefault) == keys::CarUnlocked)
            if (const auto* lock = At(CarLocks, i)) SetActive(*lock, false);
}

void GarageManager::ChangeCar(int index) {
    const int n = carCount();
    if (n == 0) return;
    carIndex += index;
    if (carIndex > n) carIndex = 1;
    else if (carIndex <= 0) carIndex = n;
    Log::Info("car no" + std::to_string(carIndex));
    PrefStore::SetInt(keys::CustomizationCurrentCar, carIndex);
    SetCar(carIndex);
    PlaySound(SoundEffect::Coin);
}

void GarageManager::SetCar(int) {
    for (int i = 0; i < carCount(); ++i) {
        SetActive(Cars[static_cast<size_t>(i)], false);
        if (const auto* panel = At(CarsPanels, i)) SetActive(*panel, false);
    }
    if (const auto* car = At(Cars, carIndex - 1)) SetActive(*car, true);
    if (const auto* panel = At(CarsPanels, carIndex - 1)) SetActive(*panel, true);
}

void GarageManager::BuyCar(int index) {
    // The price lookup comes first: a number that names no car buys nothing and saves nothing.
    if (index < 1 || index > static_cast<int>(CarPrices.size()) || index > carCount()) {
        Log::Warning("GarageManager.BuyCar: " + std::to_string(index) + " is not one of the cars");
        return;
    }
    const int coins = PrefStore::GetInt(keys::Coins, keys::CoinsDefaultInMenu);
    const int price = CarPrices[static_cast<size_t>(index - 1)];
    if (coins >= price) {
        PrefStore::SetInt(keys::CarLock(index), keys::CarUnlocked);
        PrefStore::SetInt(keys::Coins, SaturatingAdd(coins, -price));
        PlaySound(SoundEffect::CarBought);
    }
    UnlockCars();
    if (MainManager* m = MainManager::instance.get()) m->RefreshCoins();
}

void GarageManager::SetCurrentCarPlayerPref() {
    PrefStore::SetInt(keys::CurrentCar, carIndex);
    if (AdsManager* a = AdsManager::Instance.get()) a->PlayDummyLoading();
}

}  // namespace st
