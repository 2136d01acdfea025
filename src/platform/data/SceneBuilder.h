#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Prefab.h"

namespace st {

struct TemplateSet;

// Builds objects from scene-file JSON into a scene that is not running yet, collecting the
// reference fix-ups, and runs them once everything exists. Throws SceneLoadError.
class SceneBuilder final : public LoadContext {
public:
    // Far beyond any scene we build, and shallow enough that the recursive passes over the
    // hierarchy (building, paths, waking, the dump) stay well inside the stack.
    static constexpr int kMaxDepth = 256;
    // An include repeated inside includes multiplies the work; a load stops at these totals.
    static constexpr int kMaxIncludes = 4096;
    static constexpr size_t kMaxIncludedBytes = size_t{128} << 20;

    SceneBuilder(Scene& target, std::string file);

    // A whole file: {"name", "templates", "objects"}.
    void BuildFile(const nlohmann::json& doc);
    // One object entry (templates and clones); `fallback` resolves paths outside the entry.
    GameObject* BuildEntry(const nlohmann::json& entry, const std::string& jsonPath,
                           std::shared_ptr<const TemplateSet> templates);
    void ResolveAll();
    // Builds every template once into a scratch scene so a broken one fails at load time.
    void CheckTemplates();

    // Where "./path" references start (the instance being built) and where other paths look
    // besides the target scene (the running world, for run-time instantiation).
    GameObject* localRoot = nullptr;
    bool searchRunningWorld = false;
    Scene* fallback = nullptr;  // another scene to search for plain paths

    // LoadContext
    void Defer(const std::string& jsonPath, std::function<void(LoadContext&)> fixup) override;
    GameObject* ResolveObject(const nlohmann::json& value) override;
    std::shared_ptr<const PrefabData> FindTemplate(const std::string& name) override;
    std::string AssetsRoot() const override;

    // Parses JSON (comments allowed); malformed text throws "<label>: line L, column C: ...".
    static nlohmann::json ParseText(const std::string& text, const std::string& label);

    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& problem) const;

private:
    struct Fixup {
        std::string file;
        std::string jsonPath;
        std::function<void(LoadContext&)> fn;
        GameObject* localRoot = nullptr;  // an included one-object file: its "./" paths start there
    };
    GameObject* BuildObject(const nlohmann::json& o, GameObject* parent, const std::string& path);
    void BuildInclude(const nlohmann::json& o, GameObject* parent, const std::string& path);
    void ReadTemplates(const nlohmann::json& t, const std::string& path);
    void ReadTransform(GameObject& go, const nlohmann::json& t, const std::string& path);
    void ReadComponent(GameObject& go, const nlohmann::json& c, const std::string& path);
    nlohmann::json ParseFile(const std::string& fullPath, const std::string& includedFrom);
    GameObject* ResolvePath(const std::string& path);

    Scene& scene_;
    std::vector<std::string> fileStack_;
    std::string currentPath_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::shared_ptr<TemplateSet> templates_;  // shared with the prefabs handed out
    std::vector<Fixup> fixups_;
    int includeDepth_ = 0;
    GameObject* resolvingRoot_ = nullptr;  // the fix-up being run's own root, for fix-ups it queues
    int depth_ = 0;                 // objects open in BuildObject (includes count as their parent's level)
    int includesRead_ = 0;          // files pulled in by this load, repeats included
    size_t includedBytes_ = 0;
};

}  // namespace st
