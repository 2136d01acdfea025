/*
 * Turns a JSON object entry into live objects. A template's entry goes straight to build(), while
 * a live object is first written out by ObjectToEntry and has its inner references rewritten as
 * "./" paths. build() assembles the objects in a private staging scene, resolves their references
 * there and moves the root to the target scene only after that, so a load error leaves nothing
 * half-built in the world. Pose, parent and waking follow the move, in that order.
 */
#include <nlohmann/json.hpp>

#include "platform/data/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateSet.h"
#include "platform/data/TypeRegistry.h"

namespace st {
using nlohmann::json;

namespace {
// A null `pos` or `rot` keeps the pose written in the entry, and a null `templates` leaves the
// builder with its own empty set.
GameObject* build(const json& entry, const std::string& file, const std::string& jsonPath,
                  std::shared_ptr<const TemplateSet> templates, Transform* parent, const Vec3* pos,
                  const Quat* rot) {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    Scene staging("instantiate");
    GameObject* root = nullptr;
    try {
        SceneBuilder b(staging, file);
        b.searchRunningWorld = true;
        root = b.BuildEntry(entry, jsonPath, std::move(templates));
        if (!root) throw SceneLoadError(file + ": " + jsonPath + ": a template root cannot be an include");
        // Has to be set before ResolveAll: BuildEntry only queues the references, and "./" paths
        // are looked up from this root when the queue runs.
        b.localRoot = root;
        b.ResolveAll();
    } catch (const SceneLoadError& e) {
        Log::Error(std::string("Instantiate failed: ") + e.what());
        return nullptr;
    }
    Scene& target = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : rt->activeScene();
    // The builder looks paths up in the staging scene first, so the root may leave it only after
    // ResolveAll.
    staging.MoveRootTo(root, target);
    if (pos) root->transform().SetLocalPosition(*pos);
    if (rot) root->transform().SetLocalRotation(*rot);
    if (parent) root->transform().SetParent(parent, pos != nullptr);
    // Comes last so that components wake with their final pose and parent; in a scene that is not
    // running, nothing is woken here.
    if (target.running()) rt->WakeObject(*root);
    return root;
}

// Maps the full path of each object in the subtree to its path from the root. With rootPath "A/B",
// "A/B" becomes "./" and "A/B/C/D" becomes "./C/D"; the +1 skips the slash after the root.
void collectPaths(const GameObject& go, const std::string& rootPath, std::map<std::string, std::string>& out) {
    const std::string p = go.path();
    out[p] = p == rootPath ? "./" : "./" + p.substr(rootPath.size() + 1);
    for (Transform* ch : go.transform().children()) collectPaths(ch->gameObject(), rootPath, out);
}

// References into the copied subtree point at the copy, as they would in the original.
void remap(json& j, const std::map<std::string, std::string>& paths) {
    // Only a whole string that equals a collected path is replaced; object keys and partial
    // matches stay as they are.
    if (j.is_string()) {
        auto it = paths.find(j.get<std::string>());
        if (it != paths.end()) j = it->second;
    } else if (j.is_array() || j.is_object()) {
        for (auto& x : j) remap(x, paths);
    }
}
// Only component values are rewritten. "type" is left out because an object's path could happen to
// equal a type name.
void remapEntry(json& entry, const std::map<std::string, std::string>& paths) {
    if (entry.contains("components"))
        for (auto& c : entry["components"])
            for (auto& [k, v] : c.items())
                if (k != "type") remap(v, paths);
    if (entry.contains("children"))
        for (auto& ch : entry["children"]) remapEntry(ch, paths);
}
}  // namespace

// Values equal to the defaults (tag "Untagged", layer 0, active, enabled) are left out, as are
// empty component and child lists. The keys have to stay within those SceneBuilder accepts, since
// a copy is read back through it.
json ObjectToEntry(const GameObject& go) {
    json o = json::object();
    o["name"] = go.name;
    if (go.tag != "Untagged") o["tag"] = go.tag;
    if (go.layer() != 0) o["layer"] = go.layer();
    if (!go.activeSelf()) o["active"] = false;
    const Transform& t = go.transform();
    o["transform"] = {{"position", codec::WriteVec<3>(t.localPosition())},
                      {"rotation", {t.localRotation().x, t.localRotation().y, t.localRotation().z, t.localRotation().w}},
                      {"scale", codec::WriteVec<3>(t.localScale())}};
    json comps = json::array();
    for (auto& c : go.components()) {
        const TypeInfo* info = c->type();
        // A type without `create` is skipped because SceneBuilder::ReadComponent would reject it
        // and fail the whole copy.
        if (!info || !info->create) continue;
        json cj = {{"type", info->name}};
        if (!c->enabled()) cj["enabled"] = false;
        for (const FieldInfo* f : info->AllFields()) cj[f->key] = f->write(*c);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) o["components"] = std::move(comps);
    json kids = json::array();
    for (Transform* ch : t.children())
        if (!ch->gameObject().destroyed()) kids.push_back(ObjectToEntry(ch->gameObject()));
    if (!kids.empty()) o["children"] = std::move(kids);
    return o;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is not set");
        return nullptr;
    }
    return build(prefab.data->source->object, prefab.data->source->file, prefab.data->source->jsonPath, prefab.data->set, parent,
                 nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is not set");
        return nullptr;
    }
    return build(prefab.data->source->object, prefab.data->source->file, prefab.data->source->jsonPath, prefab.data->set, parent,
                 &position, &rotation);
}

// Both the entry and the path map are taken from the original before anything is built, so the new
// objects cannot appear in either.
GameObject* Instantiate(GameObject& original, Transform* parent) {
    json entry = ObjectToEntry(original);
    std::map<std::string, std::string> paths;
    collectPaths(original, original.path(), paths);
    remapEntry(entry, paths);
    return build(entry, "copy of " + original.path(), "", nullptr, parent, nullptr, nullptr);
}

GameObject* Instantiate(GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    json entry = ObjectToEntry(original);
    std::map<std::string, std::string> paths;
    collectPaths(original, original.path(), paths);
    remapEntry(entry, paths);
    return build(entry, "copy of " + original.path(), "", nullptr, parent, &position, &rotation);
}

}  // namespace st
