#pragma once
#include <functional>
#include <string>

namespace st {

class GameObject;

// Where automation verbs that need a subsystem (UI, input, rendering) reach it. Each subsystem
// installs its handler; a verb without one reports that it is not available.
struct AutomationHooks {
    // Presses the button on an object as a pointer would; false (with the reason) when there
    // is nothing to press or something covers it.
    static std::function<bool(GameObject&, std::string& why)>& click();
    // Holds a driving input (gas, brake, left, right, nitro, handbrake) at a value 0..1.
    static std::function<void(const std::string&, float)>& input();
    // A touch at screen coordinates; phase 0 down, 1 move, 2 up.
    static std::function<void(int, float, float)>& touch();
    // Writes a PNG of the next rendered frame; false when nothing renders.
    static std::function<bool(const std::string&)>& screenshot();

    // The last value given to each driving input by scripts (until the vehicle layer takes
    // them over), kept by the running runtime: a fresh runtime starts with none held.
    static float scriptedInput(const std::string& name);
    static void SetScriptedInput(const std::string& name, float v);
    static void ResetScriptedInputs();
};

}  // namespace st
