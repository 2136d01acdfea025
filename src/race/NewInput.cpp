/*
 * Loads the touch action asset, looks up its map and four actions once, and routes their events to
 * a single receiver. The looked-up pointers are borrowed from the asset, so Dispose drops the
 * subscriptions first, then the asset, then the pointers.
 */
#include "race/NewInput.h"

#include <fstream>
#include <sstream>

#include "platform/data/Assets.h"

namespace st {

std::string NewInput::AssetPath() { return Assets::Root() + "/input/NewInput.inputactions"; }

NewInput::NewInput() : asset_(InputActionAsset::Load(AssetPath())) { Bind(); }

NewInput::NewInput(const std::string& assetJson) : asset_(InputActionAsset::FromJson(assetJson, "NewInput")) { Bind(); }

NewInput::~NewInput() { Dispose(); }

// Passing true makes a missing name throw. Thrown from a constructor, the destructor does not run,
// but asset_ still frees itself.
void NewInput::Bind() {
    m_TouchInput = asset_->FindActionMap("TouchInput", true);
    m_TouchInput_PrimaryTouchContact = m_TouchInput->FindAction("PrimaryTouchContact", true);
    m_TouchInput_PrimaryTouch = m_TouchInput->FindAction("PrimaryTouch", true);
    m_TouchInput_PrimaryTouchDelta = m_TouchInput->FindAction("PrimaryTouchDelta", true);
    m_TouchInput_PrimaryTouchPosition = m_TouchInput->FindAction("PrimaryTouchPosition", true);
}

void NewInput::Dispose() {
    // Makes a second call harmless, such as the destructor's after an explicit Dispose.
    if (!asset_) return;
    TouchInput().SetCallbacks(nullptr);
    asset_.reset();
    m_TouchInput = nullptr;
    m_TouchInput_PrimaryTouchContact = m_TouchInput_PrimaryTouch = nullptr;
    m_TouchInput_PrimaryTouchDelta = m_TouchInput_PrimaryTouchPosition = nullptr;
}

void NewInput::TouchInputActions::SetCallbacks(ITouchInputActions* instance) const {
    NewInput& w = *m_Wrapper;
    // Unsubscribing the previous receiver first keeps one receiver at a time; setting the same one
    // again does not double its calls.
    if (w.m_TouchInputActionsCallbackInterface) {
        for (const Subscription& s : w.callbackSubscriptions_) s.event->Remove(s.id);
        w.callbackSubscriptions_.clear();
    }
    w.m_TouchInputActionsCallbackInterface = instance;
    if (!instance || !w.asset_) return;
    using Handler = void (ITouchInputActions::*)(const ActionCallbackContext&);
    const std::pair<InputActionDef*, Handler> table[] = {
        {w.m_TouchInput_PrimaryTouchContact, &ITouchInputActions::OnPrimaryTouchContact},
        {w.m_TouchInput_PrimaryTouch, &ITouchInputActions::OnPrimaryTouch},
        {w.m_TouchInput_PrimaryTouchDelta, &ITouchInputActions::OnPrimaryTouchDelta},
        {w.m_TouchInput_PrimaryTouchPosition, &ITouchInputActions::OnPrimaryTouchPosition},
    };
    // Four actions with three phases each give twelve subscriptions, and the receiver tells the
    // phases apart by the context.
    for (auto& [action, fn] : table)
        for (ActionEvent* e : {&action->started, &action->performed, &action->canceled}) {
            Handler h = fn;
            // Captures the raw receiver pointer, so the receiver must stay alive until
            // SetCallbacks replaces or clears it.
            const int id = e->Add([instance, h](const ActionCallbackContext& c) { (instance->*h)(c); });
            w.callbackSubscriptions_.push_back({action, e, id});
        }
}

}  // namespace st
