#include "level/startanimationnewmode.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(startanimationnewmode) {
    t.field("camera1", &startanimationnewmode::camera1);
    t.field("camera2", &startanimationnewmode::camera2);
    t.field("camera3", &startanimationnewmode::camera3);
    t.field("camera4", &startanimationnewmode::camera4);
    t.field("carlifternonanim", &startanimationnewmode::carlifternonanim);
    t.field("carlifteranim", &startanimationnewmode::carlifteranim);
    t.field("carmechanic", &startanimationnewmode::carmechanic);
    t.field("canvas1", &startanimationnewmode::canvas1);
    t.field("canvas2", &startanimationnewmode::canvas2);
    t.field("pannel", &startanimationnewmode::pannel);
    t.field("playercamera", &startanimationnewmode::playercamera);
    t.field("tempaudiolistner", &startanimationnewmode::tempaudiolistner);
    t.field("garage", &startanimationnewmode::garage);
    t.field("panneltuto", &startanimationnewmode::panneltuto);
    t.method("camera2on", &startanimationnewmode::camera2on);
    t.method("camera3on", &startanimationnewmode::camera3on);
    t.method("dooranimation", &startanimationnewmode::dooranimation);
    t.method("camera4on", &startanimationnewmode::camera4on);
    t.method("camera4off", &startanimationnewmode::camera4off);
    t.method("mechanicoff", &startanimationnewmode::mechanicoff);
    t.method("panneloff", &startanimationnewmode::panneloff);
    t.method("skipstarupanimation", &startanimationnewmode::skipstarupanimation);
}

void startanimationnewmode::Start() {
    setActive(playercamera, false);
    setActive(canvas1, false);
    setActive(canvas2, false);
    setActive(camera1, true);
    Invoke("camera2on", 7);
    Invoke("camera3on", 13);
    Invoke("camera4on", 28);
    // The three end steps share their time and run in this order.
    Invoke("camera4off", 34);
    Invoke("mechanicoff", 34);
    Invoke("panneloff", 34);
}

void startanimationnewmode::camera2on() {
    setActive(camera2, true);
    setActive(camera1, false);
}

void startanimationnewmode::camera3on() {
    setActive(camera3, true);
    setActive(camera2, false);
    Invoke("dooranimation", 3.5f);
}

// The garage door keeps its place in the timeline but has nothing to play.
void startanimationnewmode::dooranimation() {}

void startanimationnewmode::camera4on() {
    setActive(camera4, true);
    setActive(camera3, false);
    setActive(carlifteranim, true);
    setActive(carlifternonanim, false);
}

void startanimationnewmode::camera4off() {
    setActive(camera4, false);
    setActive(carlifteranim, false);
}

void startanimationnewmode::mechanicoff() {
    setActive(carmechanic, false);
    setActive(canvas1, true);
    setActive(canvas2, true);
    setActive(playercamera, true);
    setActive(tempaudiolistner, false);
}

void startanimationnewmode::panneloff() {
    setActive(pannel, false);
    setActive(garage, false);
    setActive(panneltuto, true);
}

void startanimationnewmode::skipstarupanimation() {
    for (const char* step : {"camera2on", "camera3on", "camera4on", "camera4off", "mechanicoff", "panneloff"})
        CancelInvoke(step);
    setActive(canvas1, true);
    setActive(canvas2, true);
    setActive(carmechanic, false);
    for (auto* cam : {&camera1, &camera2, &camera3, &camera4}) setActive(*cam, false);
    // The skip leaves the lifter in its animated form, and the garage without its tutorial.
    setActive(carlifteranim, true);
    setActive(carlifternonanim, false);
    setActive(pannel, false);
    setActive(playercamera, true);
    setActive(tempaudiolistner, false);
}

}  // namespace st
