#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputActionAsset.h"

namespace st {

// The touch actions of the spline race, built from the game's action asset
// (assets/input/NewInput.inputactions): map "TouchInput" with its four actions. A plain object
// that owns its asset; most members pass straight through to it.
class NewInput {
public:
    // Receiver of all four actions' events (see SetCallbacks).
    class ITouchInputActions {
    public:
        virtual ~ITouchInputActions() = default;
        virtual void OnPrimaryTouchContact(const ActionCallbackContext& context) = 0;
        virtual void OnPrimaryTouch(const ActionCallbackContext& context) = 0;
        virtual void OnPrimaryTouchDelta(const ActionCallbackContext& context) = 0;
        virtual void OnPrimaryTouchPosition(const ActionCallbackContext& context) = 0;
    };

    // A small view of the "TouchInput" map.
    class TouchInputActions {
    public:
        explicit TouchInputActions(NewInput& wrapper) : m_Wrapper(&wrapper) {}
        InputActionDef& PrimaryTouchContact() const { return *m_Wrapper->m_TouchInput_PrimaryTouchContact; }
        InputActionDef& PrimaryTouch() const { return *m_Wrapper->m_TouchInput_PrimaryTouch; }
        InputActionDef& PrimaryTouchDelta() const { return *m_Wrapper->m_TouchInput_PrimaryTouchDelta; }
        InputActionDef& PrimaryTouchPosition() const { return *m_Wrapper->m_TouchInput_PrimaryTouchPosition; }
        InputActionMapDef& Get() const { return *m_Wrapper->m_TouchInput; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator InputActionMapDef&() const { return Get(); }
        void SetCallbacks(ITouchInputActions* instance) const;

    private:
        NewInput* m_Wrapper;
    };

    static std::string AssetPath();  // under the assets folder
    // Throws InputActionAssetError (a broken file) or InputActionLookupError (a name missing).
    NewInput();
    explicit NewInput(const std::string& assetJson);
    ~NewInput();
    NewInput(const NewInput&) = delete;
    NewInput& operator=(const NewInput&) = delete;

    InputActionAsset* asset() const { return asset_.get(); }
    void Dispose();

    std::vector<InputControlScheme> controlSchemes() const { return asset_->controlSchemes; }
    bool Contains(const InputActionDef& action) const { return asset_->Contains(action); }
    std::vector<InputActionDef*> actions() const { return asset_->AllActions(); }
    std::vector<InputBindingDef> bindings() const { return asset_->bindings(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    InputActionDef* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(nameOrId, throwIfNotFound);
    }

    TouchInputActions TouchInput() { return TouchInputActions(*this); }

private:
    void Bind();
    struct Subscription {
        InputActionDef* action;
        ActionEvent* event;
        int id;
    };

    std::unique_ptr<InputActionAsset> asset_;
    InputActionMapDef* m_TouchInput = nullptr;
    InputActionDef* m_TouchInput_PrimaryTouchContact = nullptr;
    InputActionDef* m_TouchInput_PrimaryTouch = nullptr;
    InputActionDef* m_TouchInput_PrimaryTouchDelta = nullptr;
    InputActionDef* m_TouchInput_PrimaryTouchPosition = nullptr;
    ITouchInputActions* m_TouchInputActionsCallbackInterface = nullptr;
    std::vector<Subscription> callbackSubscriptions_;
};

}  // namespace st
