/*
 * Builds a scene from JSON in two passes. BuildFile or BuildEntry first creates the objects,
 * components and included files, while references met on the way are queued through Defer;
 * ResolveAll must be called afterwards to run that queue, when every object can be found. The top
 * of fileStack_ names the file being read, and Fail puts it in each message together with a JSON
 * path. Input errors end as a SceneLoadError, and the stack and counters are not rolled back then,
 * so a builder that has failed is to be dropped.
 */
#include "platform/data/SceneBuilder.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateSet.h"
#include "platform/data/TypeRegistry.h"

namespace st {
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
std::string displayName(const std::string& file) {
    const std::string& root = Assets::Root();
    // The slash test keeps a sibling folder from matching: with root "/g/assets",
    // "/g/assets/a.json" is shortened to "a.json" but "/g/assets2/a.json" is not. The size test
    // comes first so that the index is in range.
    if (file.size() > root.size() && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/')
        return file.substr(root.size() + 1);
    return file;
}

std::string parseErrorText(const std::string& text, const json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < text.size() && i + 1 < e.byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    std::string what = e.what();
    // Cuts the library's own prefix, which repeats the position, and keeps the text after the
    // first ": " behind it; if the wording differs, the whole message stays.
    auto pos = what.find("parse error");
    if (pos != std::string::npos) {
        auto colon = what.find(": ", pos);
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col) + ": malformed JSON: " + what;
}
}  // namespace

SceneBuilder::SceneBuilder(Scene& target, std::string file)
    : scene_(target), templates_(std::make_shared<TemplateSet>()) {
    // The stack starts with the main file and pushes are paired with pops, so Fail can rely on
    // back().
    fileStack_.push_back(std::move(file));
}

// Always throws, so callers go on as if the tested condition holds.
void SceneBuilder::Fail(const std::string& jsonPath, const std::string& problem) const {
    throw SceneLoadError(displayName(fileStack_.back()) + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " +
                         problem);
}

std::string SceneBuilder::AssetsRoot() const { return Assets::Root(); }

void SceneBuilder::BuildFile(const json& doc) {
    if (!doc.is_object()) Fail("", "a scene file must be a JSON object");
    for (auto& [k, v] : doc.items()) {
        if (k != "name" && k != "templates" && k != "objects" && k != "comment")
            Fail("/" + k, "unknown key \"" + k + "\" (expected name, templates, objects)");
    }
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) Fail("/name", "expected a string");
        // A name the scene already has wins over the one in the file.
        if (scene_.name.empty()) scene_.name = doc["name"].get<std::string>();
    }
    // Templates come before objects because a field holding "@Name" is looked up while its
    // component is being read, not in a fix-up.
    if (doc.contains("templates")) ReadTemplates(doc["templates"], "/templates");
    if (!doc.contains("objects")) return;
    const json& objs = doc["objects"];
    if (!objs.is_array()) Fail("/objects", "expected an array of objects");
    for (size_t i = 0; i < objs.size(); ++i) BuildObject(objs[i], nullptr, "/objects/" + std::to_string(i));
}

void SceneBuilder::ReadTemplates(const json& t, const std::string& path) {
    if (!t.is_object()) Fail(path, "expected an object of named templates");
    for (auto& [name, obj] : t.items()) {
        if (!obj.is_object()) Fail(path + "/" + name, "a template must be an object entry");
        // The set is shared by the main file and its includes, so a name may be defined once per
        // load, not once per file.
        if (templates_->count(name)) Fail(path + "/" + name, "template \"" + name + "\" is defined twice");
        (*templates_)[name] = TemplateSource{name, obj, fileStack_.back(), path + "/" + name};
    }
}

// Creates the entry at the top level of the scene. The result is null when the entry is an
// include, and references remain queued until ResolveAll. A null `templates` keeps the set this
// builder already has.
GameObject* SceneBuilder::BuildEntry(const json& entry, const std::string& jsonPath,
                                     std::shared_ptr<const TemplateSet> templates) {
    // Run-time instances see their file's templates; nothing adds to them any more.
    if (templates) templates_ = std::const_pointer_cast<TemplateSet>(std::move(templates));
    return BuildObject(entry, nullptr, jsonPath);
}

json SceneBuilder::ParseText(const std::string& text, const std::string& label) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw SceneLoadError(label + ": " + parseErrorText(text, e));
    } catch (const json::exception& e) {
        // e.g. a number too large for any type
        throw SceneLoadError(label + ": malformed JSON: " + e.what());
    }
}

json SceneBuilder::ParseFile(const std::string& fullPath, const std::string& includedFrom) {
    std::string text, why;
    if (!Assets::ReadText(fullPath, text, why))
        Fail(includedFrom, "cannot read \"" + displayName(fullPath) + "\": " + why);
    // The total runs over the whole load and is tested before parsing, so an oversized file is not
    // turned into JSON first. The shift by 20 below turns bytes into megabytes.
    includedBytes_ += text.size();
    if (includedBytes_ > kMaxIncludedBytes)
        Fail(includedFrom, "the includes of this file add up to more than " +
                               std::to_string(kMaxIncludedBytes >> 20) + " MB (an include repeated inside includes?)");
    return ParseText(text, displayName(fullPath));
}

// Builds the objects of another file under `parent`, as if they stood in place of the include
// entry. Name, active and transform given in the entry are applied on top of what the file says.
void SceneBuilder::BuildInclude(const json& o, GameObject* parent, const std::string& path) {
    for (auto& [k, v] : o.items())
        if (k != "include" && k != "name" && k != "active" && k != "transform")
            Fail(path + "/" + k, "unknown key \"" + k + "\" in an include (expected include, name, active, transform)");
    if (!o["include"].is_string()) Fail(path + "/include", "expected a file name");
    if (++includeDepth_ > 16) Fail(path + "/include", "includes nested too deeply (a cycle?)");
    // The depth limit alone does not bound the work: files that each include the next one twice
    // would reach 2^16 = 65536 reads at level 16.
    if (++includesRead_ > kMaxIncludes)
        Fail(path + "/include", "more than " + std::to_string(kMaxIncludes) +
                                    " includes in one load (an include repeated inside includes?)");
    const std::string rel = o["include"].get<std::string>();
    const std::string dir = fs::path(fileStack_.back()).parent_path().string();
    // Beside the including file, else from the assets folder (a layout in levels/ naming
    // "templates/hazards/X.json").
    std::string full = Assets::Resolve(dir, rel);
    // If the file is in neither place, `full` keeps the first candidate and ParseFile reports that
    // one as unreadable.
    if (full.empty() || !fs::exists(full))
        if (std::string fromRoot = Assets::Resolve(Assets::Root(), rel); !fromRoot.empty() && fs::exists(fromRoot))
            full = fromRoot;
    if (full.empty()) Fail(path + "/include", "\"" + rel + "\" is outside the assets folder");
    json doc = ParseFile(full, path + "/include");
    // Pushed only after ParseFile, whose errors belong to the including file; from here on,
    // messages name the included one.
    fileStack_.push_back(full);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        Fail("", "an included file must be an object with an \"objects\" array");
    for (auto& [k, v] : doc.items())
        if (k != "name" && k != "templates" && k != "objects" && k != "comment")
            Fail("/" + k, "unknown key \"" + k + "\" (expected name, templates, objects)");
    if (doc.contains("templates")) ReadTemplates(doc["templates"], "/templates");
    const json& objs = doc["objects"];
    const bool overrides = o.contains("name") || o.contains("active") || o.contains("transform");
    if (overrides && objs.size() != 1)
        Fail("", "an include with name, active or transform needs exactly one object in the file");
    for (size_t i = 0; i < objs.size(); ++i) {
        // Fix-ups from this index on were queued by the object built next: with 3 waiting before
        // and 5 after, entries 3 and 4 are its own.
        const size_t firstFixup = fixups_.size();
        GameObject* go = BuildObject(objs[i], parent, "/objects/" + std::to_string(i));
        // A file of one object is a piece placed by name and pose (a track hazard, a car): its
        // "./" references start at its own root, wherever and however often it is placed.
        if (objs.size() == 1 && go)
            for (size_t k = firstFixup; k < fixups_.size(); ++k)
                if (!fixups_[k].localRoot) fixups_[k].localRoot = go;
        if (overrides) {
            // The override values stand in the including file, so errors about them must name that
            // file; the push below restores the stack for the final pop.
            fileStack_.pop_back();
            if (o.contains("name")) {
                if (!o["name"].is_string()) Fail(path + "/name", "expected a string");
                go->name = o["name"].get<std::string>();
            }
            if (o.contains("active")) {
                if (!o["active"].is_boolean()) Fail(path + "/active", "expected true or false");
                go->SetActive(o["active"].get<bool>());
            }
            if (o.contains("transform")) ReadTransform(*go, o["transform"], path + "/transform");
            fileStack_.push_back(full);
        }
    }
    fileStack_.pop_back();
    --includeDepth_;
}

// Creates one object with its components and children, depth first. An include entry returns null,
// because it may stand for several objects or none. Components may refer to children that are
// created after them, since references wait for ResolveAll.
GameObject* SceneBuilder::BuildObject(const json& o, GameObject* parent, const std::string& path) {
    if (!o.is_object()) Fail(path, "expected an object entry");
    // Gives the level back on each way out, including a throw. Includes count too, because
    // BuildInclude runs inside the level of its entry.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(depth_);
    if (depth_ > kMaxDepth) Fail(path, "objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
    if (o.contains("include")) {
        BuildInclude(o, parent, path);
        return nullptr;
    }
    // Checked only after the include branch, which has a shorter key list of its own.
    static const char* const kKeys[] = {"name", "id", "tag", "layer", "active", "transform",
                                        "components", "children", "comment"};
    for (auto& [k, v] : o.items()) {
        bool known = false;
        for (const char* kk : kKeys) known = known || k == kk;
        if (!known)
            Fail(path + "/" + k, "unknown key \"" + k +
                                     "\" (expected name, id, tag, layer, active, transform, components, children)");
    }
    std::string name = "GameObject";
    if (o.contains("name")) {
        if (!o["name"].is_string()) Fail(path + "/name", "expected a string");
        name = o["name"].get<std::string>();
    }
    GameObject* go = scene_.CreateObject(name, parent);
    if (o.contains("id")) {
        if (!o["id"].is_string()) Fail(path + "/id", "expected a string");
        const std::string id = o["id"].get<std::string>();
        // ids_ covers the whole load, so an id must also be unique across included files.
        if (ids_.count(id)) Fail(path + "/id", "id \"" + id + "\" is used twice");
        ids_[id] = go;
    }
    if (o.contains("tag")) {
        if (!o["tag"].is_string()) Fail(path + "/tag", "expected a string");
        go->tag = o["tag"].get<std::string>();
    }
    if (o.contains("layer")) {
        const json& l = o["layer"];
        // The range is tested on 64 bits before narrowing to int, so a huge number cannot wrap
        // into 0..31; 2.0 is refused because it is not an integer.
        if (!l.is_number_integer() || l.get<int64_t>() < 0 || l.get<int64_t>() > 31)
            Fail(path + "/layer", "expected a layer number 0..31");
        go->SetLayer(l.get<int>());
    }
    if (o.contains("active")) {
        if (!o["active"].is_boolean()) Fail(path + "/active", "expected true or false");
        go->SetActive(o["active"].get<bool>());
    }
    if (o.contains("transform")) ReadTransform(*go, o["transform"], path + "/transform");
    if (o.contains("components")) {
        const json& cs = o["components"];
        if (!cs.is_array()) Fail(path + "/components", "expected an array of components");
        for (size_t i = 0; i < cs.size(); ++i) ReadComponent(*go, cs[i], path + "/components/" + std::to_string(i));
    }
    if (o.contains("children")) {
        const json& ch = o["children"];
        if (!ch.is_array()) Fail(path + "/children", "expected an array of objects");
        for (size_t i = 0; i < ch.size(); ++i) BuildObject(ch[i], go, path + "/children/" + std::to_string(i));
    }
    return go;
}

// Only the keys present are applied. This lets an include override the position alone and keep the
// rotation and scale from its file.
void SceneBuilder::ReadTransform(GameObject& go, const json& t, const std::string& path) {
    if (!t.is_object()) Fail(path, "expected {position, rotation, scale}");
    Transform& tr = go.transform();
    for (auto& [k, v] : t.items()) {
        try {
            if (k == "position") {
                tr.SetLocalPosition(codec::ReadVec<3>(v));
            } else if (k == "rotation") {
                Quat q;
                FieldCodec<Quat>::Read(q, v, *this);
                tr.SetLocalRotation(q);
            } else if (k == "scale") {
                if (v.is_number())
                    tr.SetLocalScale(Vec3(codec::ReadFloat(v)));
                else
                    tr.SetLocalScale(codec::ReadVec<3>(v));
            } else {
                Fail(path + "/" + k, "unknown key \"" + k + "\" (expected position, rotation, scale)");
            }
        } catch (const FieldError& e) {
            Fail(path + "/" + k, e.what());
        }
    }
}

void SceneBuilder::ReadComponent(GameObject& go, const json& c, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        Fail(path, "a component needs a \"type\" name");
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) Fail(path + "/type", "unknown component type \"" + typeName + "\"");
    if (!info->create || typeName == "Transform")
        Fail(path + "/type", "\"" + typeName + "\" cannot be added as a component");
    std::unique_ptr<Component> comp = info->create();
    // The object takes ownership here, before the fields are read; `raw` is what remains for
    // filling them in.
    Component* raw = go.AddComponent(std::move(comp));
    // The JSON library iterates objects in key order, not file order, so a field reader must not
    // count on another field having been read before it.
    for (auto& [k, v] : c.items()) {
        if (k == "type" || k == "comment") continue;
        const std::string fieldPath = path + "/" + k;
        if (k == "enabled") {
            if (!v.is_boolean()) Fail(fieldPath, "expected true or false");
            raw->SetEnabled(v.get<bool>());
            continue;
        }
        const FieldInfo* f = info->FindField(k);
        if (!f) Fail(fieldPath, "unknown field \"" + k + "\" of " + typeName);
        // Readers may call Defer with an empty path, as the MethodBinding one does; the fix-up
        // then gets this path, such as "/objects/0/components/1/onClick", for its errors.
        currentPath_ = fieldPath;
        try {
            f->read(*raw, v, *this);
        } catch (const FieldError& e) {
            Fail(fieldPath, e.what());
        } catch (const json::exception& e) {
            Fail(fieldPath, std::string("unreadable value: ") + e.what());
        }
    }
}

// Keeps the file and path with the fix-up, because both will have moved on by the time it runs.
// During the first pass resolvingRoot_ is null and BuildInclude may fill the root in later; a
// fix-up queued by another one inherits its root.
void SceneBuilder::Defer(const std::string& jsonPath, std::function<void(LoadContext&)> fixup) {
    fixups_.push_back(
        Fixup{fileStack_.back(), jsonPath.empty() ? currentPath_ : jsonPath, std::move(fixup), resolvingRoot_});
}

void SceneBuilder::ResolveAll() {
    // Fix-ups may queue more (a reference inside a resolved value); run until none are left.
    for (size_t i = 0; i < fixups_.size(); ++i) {
        // A copy, since running it may push to fixups_ and move the elements.
        Fixup f = fixups_[i];
        fileStack_.push_back(f.file);
        currentPath_ = f.jsonPath;
        GameObject* const outer = localRoot;
        // Without a root of its own, a fix-up uses the builder's localRoot, which is the template
        // root for instances.
        if (f.localRoot) localRoot = f.localRoot;
        resolvingRoot_ = f.localRoot;
        // Puts the roots back even when the fix-up throws, so neither leaks into the next one.
        struct Restore {
            SceneBuilder& b;
            GameObject* root;
            ~Restore() {
                b.localRoot = root;
                b.resolvingRoot_ = nullptr;
            }
        } restore{*this, outer};
        try {
            f.fn(*this);
        } catch (const FieldError& e) {
            Fail(f.jsonPath, e.what());
        } catch (const json::exception& e) {
            Fail(f.jsonPath, std::string("unreadable reference: ") + e.what());
        }
        fileStack_.pop_back();
    }
    fixups_.clear();
}

// The form of the text picks the lookup: "./A/B" and "." start at localRoot, "#door" searches the
// ids of this load, and the rest is a path from the scene root. The first two forms never fall
// through to a path search. The result is never null; a miss throws FieldError.
GameObject* SceneBuilder::ResolvePath(const std::string& p) {
    if (p.rfind("./", 0) == 0) {
        if (!localRoot) throw FieldError("\"" + p + "\": paths starting with ./ work only inside a template or a one-object included file");
        if (p == "./") return localRoot;
        Transform* t = localRoot->transform().Find(p.substr(2));
        if (!t) throw FieldError("no object at \"" + p + "\" inside the template");
        return &t->gameObject();
    }
    if (p == ".") {
        if (!localRoot) throw FieldError("\".\" works only inside a template");
        return localRoot;
    }
    if (!p.empty() && p[0] == '#') {
        auto it = ids_.find(p.substr(1));
        if (it != ids_.end()) return it->second;
        throw FieldError("no object with id \"" + p.substr(1) + "\"");
    }
    // The scene being built comes first, so its own objects win over ones with the same path in
    // the fallback scene or the running world.
    if (GameObject* g = scene_.Find(p)) return g;
    if (fallback)
        if (GameObject* g = fallback->Find(p)) return g;
    if (searchRunningWorld)
        if (Runtime* rt = Runtime::current())
            if (GameObject* g = rt->Find(p)) return g;
    throw FieldError("no object at path \"" + p + "\"");
}

// Returns the object alone even when "component" is given; here that name is only checked to be a
// string, and finding the component is left to the caller.
GameObject* SceneBuilder::ResolveObject(const json& v) {
    if (v.is_string()) return ResolvePath(v.get<std::string>());
    if (v.is_object()) {
        if (!v.contains("path") || !v["path"].is_string())
            throw FieldError("a reference object needs a \"path\"");
        for (auto& [k, x] : v.items())
            if (k != "path" && k != "component") throw FieldError("unknown key \"" + k + "\" in a reference");
        if (v.contains("component") && !v["component"].is_string())
            throw FieldError("\"component\" must be a type name");
        return ResolvePath(v["path"].get<std::string>());
    }
    throw FieldError("expected a reference, got " + codec::Describe(v));
}

// Returns null for an unknown name and leaves the message to the caller. `source` is a plain
// pointer into the set, so `set` has to be held beside it to keep the template alive as long as
// the handle.
std::shared_ptr<const PrefabData> SceneBuilder::FindTemplate(const std::string& name) {
    auto it = templates_->find(name);
    if (it == templates_->end()) return nullptr;
    auto d = std::make_shared<PrefabData>();
    d->set = templates_;
    d->source = &it->second;
    return d;
}

// Builds each template once in a scratch scene that is then thrown away, so a broken one fails the
// load instead of a later Instantiate. Call it after the objects are built, because templates may
// refer to their paths and ids.
void SceneBuilder::CheckTemplates() {
    for (auto& [name, data] : *templates_) {
        Scene scratch("template check");
        SceneBuilder b(scratch, data.file);
        // A copy, so "#id" finds objects of the loaded scene while ids inside the template are not
        // added to this builder.
        b.ids_ = ids_;
        b.searchRunningWorld = false;
        // Outside paths resolve against the scene being loaded.
        b.fallback = &scene_;
        GameObject* root = b.BuildEntry(data.object, data.jsonPath, templates_);
        // As in build(), the root must be known before the "./" references are resolved.
        b.localRoot = root;
        b.ResolveAll();
    }
}

}  // namespace st
