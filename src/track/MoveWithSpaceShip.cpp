/*
 * Copies the ship's world position but not its rotation; without a ship the object stays where it
 * is.
 */
#include "track/MoveWithSpaceShip.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(MoveWithSpaceShip) { t.Field("spaceShipPosition", &MoveWithSpaceShip::spaceShipPosition); }

void MoveWithSpaceShip::Update() {
    if (Transform* ship = spaceShipPosition.get()) transform().SetPosition(ship->position());
}

}  // namespace st
