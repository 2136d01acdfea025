#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace st {

class GameObject;
class Component;
struct TypeInfo;
struct PrefabData;

// Thrown by field readers; the loader adds the file and JSON path to the message.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How field readers reach the scene being built: references are resolved after every object
// exists, so readers hand back a fix-up instead of resolving at once.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Queue a fix-up to run once every object of the load exists; `jsonPath` locates errors.
    virtual void Defer(const std::string& jsonPath, std::function<void(LoadContext&)> fixup) = 0;
    // Resolve a reference value: "A/B/C" (path from the scene root), "#id",
    // "./A/B" (inside the template being instantiated), or {"path": ..., "component": ...}.
    // Throws FieldError when nothing matches.
    virtual GameObject* ResolveObject(const nlohmann::json& value) = 0;
    // A template of the file being loaded, by name ("@Name" in files).
    virtual std::shared_ptr<const PrefabData> FindTemplate(const std::string& name) = 0;
    // Directory of the file being read, for asset paths relative to it.
    virtual std::string AssetsRoot() const = 0;
};

}  // namespace st
