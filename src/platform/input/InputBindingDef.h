#pragma once
#include <string>

namespace st {

// One binding of an action-asset map, as written in the asset: the control path, the action it
// feeds (by name or id), its own interactions and processors, its control-scheme groups, and
// whether it is a composite or a part of the composite above it.
struct InputBindingDef {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    bool operator==(const InputBindingDef&) const = default;
};

}  // namespace st
