/*
 * Finds and switches the actions of one map as a group. AddAction links each action back to the
 * map, and Enable renews that link because an action reads its bindings through it.
 */
#include "platform/input/InputActionMapDef.h"

#include <algorithm>
#include <cctype>

#include "platform/input/InputActionAsset.h"

namespace st {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    // tolower is undefined for negative values, hence the casts to unsigned char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

InputActionDef& InputActionMapDef::AddAction(std::string actionName, InputActionType type) {
    auto a = std::make_unique<InputActionDef>();
    a->name = std::move(actionName);
    a->type = type;
    a->map_ = this;
    actions.push_back(std::move(a));
    return *actions.back();
}

InputActionDef* InputActionMapDef::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // The first match wins. Ids compare exactly, and an action without an id is never matched by
    // it.
    for (auto& a : actions)
        if (SameName(a->name, nameOrId) || (!a->id.empty() && a->id == nameOrId)) return a.get();
    if (throwIfNotFound)
        throw InputActionLookupError("no action \"" + std::string(nameOrId) + "\" in action map \"" + name + "\"");
    return nullptr;
}

void InputActionMapDef::Enable() {
    for (auto& a : actions) {
        a->map_ = this;
        a->Enable();
    }
}

void InputActionMapDef::Disable() {
    for (auto& a : actions) a->Disable();
}

bool InputActionMapDef::enabled() const {
    // all_of is true for an empty range, so a map without actions is ruled out first.
    return !actions.empty() && std::all_of(actions.begin(), actions.end(), [](auto& a) { return a->enabled(); });
}

}  // namespace st
