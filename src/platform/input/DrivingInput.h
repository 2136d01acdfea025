#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace st {

enum class DrivingAxis { Gas, Brake, Left, Right, Nitro, Handbrake, Count };

// The driver's controls this frame, each 0..1, for the vehicle layer to read. Two sources
// feed each control: the devices through the bindings (keyboard, controller) and the
// automation verb `input`, which holds a value until it is given another; a control reads as
// the larger of the two. Pause and reset are presses, true on the frame they happen.
class DrivingInput {
public:
    // The running world's controls (a spare set when no world runs).
    static DrivingInput& Current();

    float gas() const { return value(DrivingAxis::Gas); }
    float brake() const { return value(DrivingAxis::Brake); }
    float left() const { return value(DrivingAxis::Left); }
    float right() const { return value(DrivingAxis::Right); }
    float steer() const { return right() - left(); }  // -1 full left .. +1 full right
    float nitro() const { return value(DrivingAxis::Nitro); }
    float handbrake() const { return value(DrivingAxis::Handbrake); }
    bool pausePressed() const { return pause_; }
    bool resetPressed() const { return reset_; }

    float value(DrivingAxis a) const;
    float deviceValue(DrivingAxis a) const { return device_[Index(a)]; }
    float scriptedValue(DrivingAxis a) const { return scripted_[Index(a)]; }

    void SetDevice(DrivingAxis a, float v);
    void SetScripted(DrivingAxis a, float v);
    // By the script's names (gas, brake, left, right, nitro, handbrake); false when unknown.
    bool SetScripted(std::string_view name, float v);
    void PressPause() { pause_ = true; }
    void PressReset() { reset_ = true; }
    void EndFrame() { pause_ = reset_ = false; }
    void Reset();

    static std::optional<DrivingAxis> AxisFromName(std::string_view name);

private:
    static size_t Index(DrivingAxis a) { return static_cast<size_t>(a); }
    std::array<float, static_cast<size_t>(DrivingAxis::Count)> device_{};
    std::array<float, static_cast<size_t>(DrivingAxis::Count)> scripted_{};
    bool pause_ = false;
    bool reset_ = false;
};

}  // namespace st
