/*
 * Checks which car the registry reports as the player's while cars are switched on and off, chosen
 * by hand, destroyed or marked as not the player's.
 */
#include "VehicleFixture.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace st {
namespace {
using test::VehicleTest;

TEST_F(VehicleTest, TheRegistryFollowsThePlayerCarsThatAreSwitchedOn) {
    VehicleController* a = Car(Vec3(0), 0, "A");
    VehicleController* b = Car(Vec3(10, 0, 0), 0, "B");
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), b) << "the latest one switched on";
    b->gameObject().SetActive(false);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), a);
    b->gameObject().SetActive(true);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), b);
    // A choice by hand overrides the latest car switched on, and once the chosen car is destroyed
    // the registry falls back to the other.
    VehicleRegistry::SetActivePlayerVehicle(a);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), a);
    rt->Destroy(&a->gameObject());
    Steps(1);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), b);
    rt->Destroy(&b->gameObject());
    Steps(1);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), nullptr);
}

TEST_F(VehicleTest, CarsThatAreNotThePlayersStayOutOfTheRegistry) {
    VehicleController* player = Car(Vec3(0), 0, "Player");
    GameObject* ai = Make("AI");
    // The parent is off while the flag is cleared, so the opponent comes on with isPlayerVehicle
    // already false.
    ai->SetActive(false);
    auto* other = Car(Vec3(10, 0, 0), 0, "Opponent");
    other->transform().SetParent(&ai->transform());
    other->isPlayerVehicle = false;
    ai->SetActive(true);
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), player);
}

}  // namespace
}  // namespace st
