/*
 * Plays a long garage intro as a timeline of object switches, or cuts it short on request. Start
 * turns the player's view and canvases off and schedules the steps by name; each camera step shows
 * its own camera and hides the one before. Three steps at 34 s together undo the intro and give
 * the view back. skipstarupanimation cancels the scheduled steps and sets the end state itself, so
 * a change to the ending has to be considered in both places.
 */
#include "level/startanimationnewmode.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(startanimationnewmode) {
    t.Field("camera1", &startanimationnewmode::camera1);
    t.Field("camera2", &startanimationnewmode::camera2);
    t.Field("camera3", &startanimationnewmode::camera3);
    t.Field("camera4", &startanimationnewmode::camera4);
    t.Field("carlifternonanim", &startanimationnewmode::carlifternonanim);
    t.Field("carlifteranim", &startanimationnewmode::carlifteranim);
    t.Field("carmechanic", &startanimationnewmode::carmechanic);
    t.Field("canvas1", &startanimationnewmode::canvas1);
    t.Field("canvas2", &startanimationnewmode::canvas2);
    t.Field("pannel", &startanimationnewmode::pannel);
    t.Field("playercamera", &startanimationnewmode::playercamera);
    t.Field("tempaudiolistner", &startanimationnewmode::tempaudiolistner);
    t.Field("garage", &startanimationnewmode::garage);
    t.Field("panneltuto", &startanimationnewmode::panneltuto);
    t.Method("camera2on", &startanimationnewmode::camera2on);
    t.Method("camera3on", &startanimationnewmode::camera3on);
    t.Method("dooranimation", &startanimationnewmode::dooranimation);
    t.Method("camera4on", &startanimationnewmode::camera4on);
    t.Method("camera4off", &startanimationnewmode::camera4off);
    t.Method("mechanicoff", &startanimationnewmode::mechanicoff);
    t.Method("panneloff", &startanimationnewmode::panneloff);
    t.Method("skipstarupanimation", &startanimationnewmode::skipstarupanimation);
}

void startanimationnewmode::Start() {
    SetActive(playercamera, false);
    SetActive(canvas1, false);
    SetActive(canvas2, false);
    SetActive(camera1, true);
    // Delays are seconds from Start, not from the previous step: the first camera has 7 s, the
    // second 6 s, the third 15 s and the fourth 6 s.
    Invoke("camera2on", 7);
    Invoke("camera3on", 13);
    Invoke("camera4on", 28);
    // The three end steps share their time and run in this order.
    Invoke("camera4off", 34);
    Invoke("mechanicoff", 34);
    Invoke("panneloff", 34);
}

void startanimationnewmode::camera2on() {
    SetActive(camera2, true);
    SetActive(camera1, false);
}

void startanimationnewmode::camera3on() {
    SetActive(camera3, true);
    SetActive(camera2, false);
    // Scheduled from within this step, so it falls at 13 + 3.5 = 16.5 s after Start.
    Invoke("dooranimation", 3.5f);
}

// The garage door keeps its place in the timeline but has nothing to play.
void startanimationnewmode::dooranimation() {}

void startanimationnewmode::camera4on() {
    SetActive(camera4, true);
    SetActive(camera3, false);
    // The two lifter objects stand in for each other, so they are swapped in the same call.
    SetActive(carlifteranim, true);
    SetActive(carlifternonanim, false);
}

// Leaves no intro camera on; the player's camera follows in mechanicoff, the next step at the same
// mark.
void startanimationnewmode::camera4off() {
    SetActive(camera4, false);
    SetActive(carlifteranim, false);
}

// Reverses what Start switched off: both canvases and the player's camera come back here, and the
// temporary listener goes.
void startanimationnewmode::mechanicoff() {
    SetActive(carmechanic, false);
    SetActive(canvas1, true);
    SetActive(canvas2, true);
    SetActive(playercamera, true);
    SetActive(tempaudiolistner, false);
}

void startanimationnewmode::panneloff() {
    SetActive(pannel, false);
    SetActive(garage, false);
    SetActive(panneltuto, true);
}

void startanimationnewmode::skipstarupanimation() {
    // Without this a skip at 10 s would still be followed by camera3on at 13 s, putting an intro
    // camera back on during play. dooranimation is not cancelled and may still run after a skip,
    // which changes nothing while its body is empty.
    for (const char* step : {"camera2on", "camera3on", "camera4on", "camera4off", "mechanicoff", "panneloff"})
        CancelInvoke(step);
    SetActive(canvas1, true);
    SetActive(canvas2, true);
    SetActive(carmechanic, false);
    // The skip can come during any shot, so all four cameras are switched off without asking which
    // one is on.
    for (auto* cam : {&camera1, &camera2, &camera3, &camera4}) SetActive(*cam, false);
    // The skip leaves the lifter in its animated form, and the garage without its tutorial.
    SetActive(carlifteranim, true);
    SetActive(carlifternonanim, false);
    SetActive(pannel, false);
    SetActive(playercamera, true);
    SetActive(tempaudiolistner, false);
}

}  // namespace st
