#pragma once
#include <string>
#include <vector>

#include "platform/input/ActionCallbackContext.h"
#include "platform/input/ActionControlPath.h"
#include "platform/input/ActionEvent.h"
#include "platform/input/ActionModifierList.h"

namespace st {

class InputActionMapDef;

enum class InputActionType { Value, Button, PassThrough };

// One action of an action-asset map: its definition as written in the asset, and while enabled
// its value and phase, raised as started, performed and canceled from the devices' state.
class InputActionDef {
public:
    // As in the asset.
    std::string name;
    InputActionType type = InputActionType::Value;
    std::string id;
    std::string expectedControlType;
    std::string processors;
    std::string interactions;
    bool initialStateCheck = false;

    ActionEvent started, performed, canceled;

    InputActionDef() = default;
    ~InputActionDef();
    InputActionDef(const InputActionDef&) = delete;
    InputActionDef& operator=(const InputActionDef&) = delete;

    InputActionMapDef* actionMap() const { return map_; }
    bool enabled() const { return enabled_; }
    void Enable();
    // Disabling ends what is under way with a canceled event, unless told to be quiet (an
    // asset being destroyed calls nobody back).
    void Disable(bool raiseCanceled = true);
    InputActionPhase phase() const { return enabled_ ? phase_ : InputActionPhase::Disabled; }
    template <class T>
    T ReadValue() const;
    bool IsPressed() const { return enabled_ && actuation_ >= pressPoint_; }
    bool triggered() const { return triggeredThisFrame_; }

    // The system's two passes each evaluation: read the bound controls, then raise the events.
    void Sample(const ActionDeviceState& s, double now);
    void Fire();

    bool SameDefinition(const InputActionDef& o) const {
        return name == o.name && type == o.type && id == o.id && expectedControlType == o.expectedControlType &&
               processors == o.processors && interactions == o.interactions && initialStateCheck == o.initialStateCheck;
    }

private:
    friend class InputActionMapDef;
    struct Bound {
        ActionControl control = ActionControl::None;
        std::vector<ActionModifier> processors;
        std::vector<ActionModifier> interactions;
    };
    enum class Mode { Default, Press, Hold };
    void Resolve();  // the map's bindings of this action, parsed
    void Queue(InputActionPhase p, double now);

    InputActionMapDef* map_ = nullptr;
    std::vector<Bound> bound_;
    std::vector<ActionModifier> ownProcessors_;
    bool enabled_ = false;
    bool checkInitial_ = false;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    Vec2 value_{0};
    float actuation_ = 0;
    float pressPoint_ = 0.5f;
    bool pressed_ = false;
    bool released_ = false;
    double pressTime_ = 0;
    Mode mode_ = Mode::Default;
    float holdDuration_ = 0.4f;
    int pressBehavior_ = 0;
    bool holdDone_ = false;
    bool triggeredThisFrame_ = false;
    struct Pending {
        InputActionPhase phase;
        double time;
        Vec2 value;
    };
    Pending pending_[4];
    int pendingCount_ = 0;
};

template <>
inline Vec2 InputActionDef::ReadValue<Vec2>() const { return value_; }
template <>
inline float InputActionDef::ReadValue<float>() const { return value_.x; }

}  // namespace st
