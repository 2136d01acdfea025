#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The flag screen's corner controls: shows or hides the flag at each corner of the car being
// dressed and saves the choice, which the gameplay scenes put on the player's car.
// Corners: 0 front left, 1 front right, 2 back left, 3 back right ("whichsideflag").
class flagscustomization : public Component {
public:
    // The flag at that corner of each garage car (car n is entry n - 1).
    std::vector<Ref<GameObject>> AllFrontLeftFlags, AllFrontRightFlags, AllBackLeftFlags, AllBackRightFlags;
    // The four flags of the car being dressed.
    Ref<GameObject> FrontLeftflags, FrontRightflags, BackLeftflags, BackRightflags;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void Aftercomeagainingame();
    void FrontLeftflagsfun(int value);
    void FrontRightflagsfun(int value);
    void BackLeftflagsfun(int value);
    void BackRightflagsfun(int value);
    void selectedflagON();
    void selectedflagoff();
    void allflagsoff();
    // The corner buttons: makes `corner` (0..3) the one the design buttons and the on/off
    // controls act on; any other number is ignored.
    void selectside(int corner);

private:
    void Pick(int car);
    void Corner(int side, int value);
};

}  // namespace st
