#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionMapDef.h"
#include "platform/input/InputControlScheme.h"

namespace st {

// A broken asset: the message names the source and the JSON path of the problem.
struct InputActionAssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An action or map asked for by a name the asset lacks.
struct InputActionLookupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An input-action asset in the input package's JSON format: a name, action maps (actions and
// bindings) and control schemes. Any well-formed asset loads, also with maps, composites and
// schemes this game has no use for; writing gives the same format back.
class InputActionAsset {
public:
    std::string name;
    std::vector<std::unique_ptr<InputActionMapDef>> maps;
    std::vector<InputControlScheme> controlSchemes;

    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // `source` names the text in messages (a file name).
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text, const std::string& source);
    static std::unique_ptr<InputActionAsset> Load(const std::string& path);
    nlohmann::ordered_json ToJsonValue() const;
    std::string ToJson() const;  // four-space indents, as the package writes it

    InputActionMapDef& AddMap(std::string mapName);
    InputActionMapDef* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", or an action name or id searched in every map.
    InputActionDef* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputActionDef& action) const;
    std::vector<InputActionDef*> AllActions() const;
    std::vector<InputBindingDef> bindings() const;

    void Enable();
    void Disable();
    bool enabled() const;

    // Same definitions (runtime state aside).
    bool SameAs(const InputActionAsset& o) const;
};

}  // namespace st
