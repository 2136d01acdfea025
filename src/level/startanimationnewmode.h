#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The long intro (34 s) in the garage: four cameras in turn while the mechanic works, the car
// lifter's animated version from 28 s, then the gameplay interface, the driving camera and
// the tutorial panel. Every step is a timed invocation scheduled on its first frame; the skip
// button ends it at once (without the tutorial panel).
class startanimationnewmode : public Component {
public:
    Ref<GameObject> camera1, camera2, camera3, camera4;
    Ref<GameObject> carlifternonanim;  // the car lifter at rest
    Ref<GameObject> carlifteranim;     // the animated car lifter
    Ref<GameObject> carmechanic;
    Ref<GameObject> canvas1, canvas2;  // the gameplay interface
    Ref<GameObject> pannel;            // the intro's panel
    Ref<GameObject> playercamera;      // the driving camera
    Ref<GameObject> tempaudiolistner;  // hears the scene while the intro cameras run
    Ref<GameObject> garage;
    Ref<GameObject> panneltuto;        // the tutorial panel shown after the intro

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void camera2on();
    void camera3on();
    void dooranimation();
    void camera4on();
    void camera4off();
    void mechanicoff();
    void panneloff();
    void skipstarupanimation();
};

}  // namespace st
