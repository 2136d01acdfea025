#pragma once

namespace st {

// Where each engine system runs within every slot of the frame (lower first): the one list of
// the engine's update order. Scene loads come first so a finished async load is applied before
// anything else looks at the scene; the ad and analytics services hand their events to the main
// loop before input; audio mixes last, after the frame is drawn; the profile commits the
// frame's writes after everything else.
enum class SystemOrder : int {
    SceneLoads = -100,
    Device = -60,  // no frame work: it holds the run's device overrides
    Ads = -50,
    Analytics = -49,
    InputActions = 5,  // before Input, whose end of frame settles the touch list
    Input = 10,
    UiEvents = 50,
    Physics = 100,
    Tweens = 500,
    Render = 800,
    Audio = 900,
    Profile = 1000,
};

}  // namespace st
