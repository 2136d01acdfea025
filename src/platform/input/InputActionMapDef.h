#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionDef.h"
#include "platform/input/InputBindingDef.h"

namespace st {

class InputActionAsset;

// A named set of actions and their bindings in an action asset.
class InputActionMapDef {
public:
    std::string name;
    std::string id;
    std::vector<std::unique_ptr<InputActionDef>> actions;
    std::vector<InputBindingDef> bindings;

    InputActionDef& AddAction(std::string actionName, InputActionType type);
    // By name (case-insensitive, as the input package does) or id; null when absent, or an
    // InputActionLookupError when asked to throw.
    InputActionDef* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    bool enabled() const;
    InputActionAsset* asset() const { return asset_; }

private:
    friend class InputActionAsset;
    InputActionAsset* asset_ = nullptr;
};

}  // namespace st
