/*
 * Reads an action asset from JSON, writes it back, and offers lookup and enabling over the maps it
 * owns. Load passes the file's text to FromJson, which checks each field through Reader and builds
 * maps, actions and bindings as it goes; the first problem throws InputActionAssetError with the
 * place it was found. Modifier strings are checked for syntax but stored as text, so ToJsonValue
 * can write them back unchanged. Lookups return pointers into the asset, which stays their owner.
 */
#include "platform/input/InputActionAsset.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/input/ActionModifierList.h"

namespace st {

namespace {
using json = nlohmann::json;

// Typed access to JSON fields, carrying the source name for error messages. It holds a reference,
// so the source string must outlive the reader.
struct Reader {
    const std::string& source;
    // Messages read like "file: maps[0].actions[2].type: ...". The noreturn mark lets TypeFromName
    // end in a call to this without a return value.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw InputActionAssetError(source + ": " + (path.empty() ? std::string("top level") : path) + ": " + what);
    }
    const json& Object(const json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "expected an object");
        return v;
    }
    // A missing key and a null both read as an empty string; only a value of another type is an
    // error. Bool treats them as false in the same way.
    std::string String(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return "";
        if (!it->is_string()) Fail(Join(path, key), "expected a string");
        return it->get<std::string>();
    }
    bool Bool(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return false;
        if (!it->is_boolean()) Fail(Join(path, key), "expected true or false");
        return it->get<bool>();
    }
    // Returns nullptr for a missing or null array, which callers take as nothing to read. The
    // pointer leads into the parsed document and is valid only while that lives.
    const json* Array(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return nullptr;
        if (!it->is_array()) Fail(Join(path, key), "expected an array");
        return &*it;
    }
    // Only the syntax is checked and the parsed list is dropped; whether a modifier of that name
    // exists is not asked.
    void Modifiers(const std::string& text, const std::string& path) const {
        std::string err;
        if (!ParseActionModifiers(text, err)) Fail(path, "\"" + text + "\": " + err);
    }
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
};

InputActionType TypeFromName(const Reader& r, const std::string& s, const std::string& path) {
    // An action without a type counts as Value.
    if (s == "Value" || s.empty()) return InputActionType::Value;
    if (s == "Button") return InputActionType::Button;
    if (s == "PassThrough") return InputActionType::PassThrough;
    r.Fail(path, "unknown action type \"" + s + "\" (one of: Value, Button, PassThrough)");
}
const char* TypeName(InputActionType t) {
    switch (t) {
        case InputActionType::Button: return "Button";
        case InputActionType::PassThrough: return "PassThrough";
        default: return "Value";
    }
}
}  // namespace

// Disables the actions in the destructor body, while the maps and the asset they belong to still
// exist; the members are destroyed only afterwards.
InputActionAsset::~InputActionAsset() {
    for (auto& m : maps)
        for (auto& a : m->actions) a->Disable(false);
}

// Gives a complete asset or throws; a half-built one is freed by its unique_ptr as the exception
// leaves.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Rethrown as the asset's own error type, so callers handle bad JSON and bad content
        // alike.
        throw InputActionAssetError(source + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    }
    Reader r{source};
    r.Object(doc, "");
    auto asset = std::make_unique<InputActionAsset>();
    asset->name = r.String(doc, "name", "");
    std::set<std::string> mapNames;
    if (const json* maps = r.Array(doc, "maps", "")) {
        for (size_t i = 0; i < maps->size(); ++i) {
            const std::string mp = Reader::Index("maps", i);
            const json& m = r.Object((*maps)[i], mp);
            InputActionMapDef& map = asset->AddMap(r.String(m, "name", mp));
            map.id = r.String(m, "id", mp);
            // A missing name reads as "", so one unnamed map is accepted and a second one counts
            // as a duplicate.
            if (!mapNames.insert(map.name).second) r.Fail(Reader::Join(mp, "name"), "a second map named \"" + map.name + "\"");
            std::set<std::string> actionNames;
            if (const json* actions = r.Array(m, "actions", mp))
                for (size_t k = 0; k < actions->size(); ++k) {
                    const std::string ap = Reader::Index(mp + ".actions", k);
                    const json& a = r.Object((*actions)[k], ap);
                    const std::string an = r.String(a, "name", ap);
                    if (an.empty()) r.Fail(Reader::Join(ap, "name"), "an action needs a name");
                    // The set is made anew for each map, so two maps may each have an action of
                    // the same name.
                    if (!actionNames.insert(an).second)
                        r.Fail(Reader::Join(ap, "name"), "a second action named \"" + an + "\" in map \"" + map.name + "\"");
                    InputActionDef& act =
                        map.AddAction(an, TypeFromName(r, r.String(a, "type", ap), Reader::Join(ap, "type")));
                    act.id = r.String(a, "id", ap);
                    act.expectedControlType = r.String(a, "expectedControlType", ap);
                    act.processors = r.String(a, "processors", ap);
                    r.Modifiers(act.processors, Reader::Join(ap, "processors"));
                    act.interactions = r.String(a, "interactions", ap);
                    r.Modifiers(act.interactions, Reader::Join(ap, "interactions"));
                    act.initialStateCheck = r.Bool(a, "initialStateCheck", ap);
                }
            if (const json* bindings = r.Array(m, "bindings", mp))
                for (size_t k = 0; k < bindings->size(); ++k) {
                    const std::string bp = Reader::Index(mp + ".bindings", k);
                    const json& b = r.Object((*bindings)[k], bp);
                    InputBindingDef d;
                    d.name = r.String(b, "name", bp);
                    d.id = r.String(b, "id", bp);
                    d.path = r.String(b, "path", bp);
                    d.interactions = r.String(b, "interactions", bp);
                    r.Modifiers(d.interactions, Reader::Join(bp, "interactions"));
                    d.processors = r.String(b, "processors", bp);
                    r.Modifiers(d.processors, Reader::Join(bp, "processors"));
                    d.groups = r.String(b, "groups", bp);
                    // Kept as text; the name is not checked against the map's actions here.
                    d.action = r.String(b, "action", bp);
                    d.isComposite = r.Bool(b, "isComposite", bp);
                    d.isPartOfComposite = r.Bool(b, "isPartOfComposite", bp);
                    if (d.isComposite && d.isPartOfComposite)
                        r.Fail(bp, "a binding cannot be a composite and a part of one");
                    // Parts belong to a composite purely by position: composite, part, part is
                    // accepted, while a part that comes first or follows a plain binding is
                    // refused. The order of bindings therefore has to survive any edit.
                    if (d.isPartOfComposite && (map.bindings.empty() || (!map.bindings.back().isComposite &&
                                                                         !map.bindings.back().isPartOfComposite)))
                        r.Fail(Reader::Join(bp, "isPartOfComposite"), "a composite part with no composite before it");
                    map.bindings.push_back(std::move(d));
                }
        }
    }
    if (const json* schemes = r.Array(doc, "controlSchemes", "")) {
        for (size_t i = 0; i < schemes->size(); ++i) {
            const std::string sp = Reader::Index("controlSchemes", i);
            const json& s = r.Object((*schemes)[i], sp);
            InputControlScheme cs;
            cs.name = r.String(s, "name", sp);
            cs.bindingGroup = r.String(s, "bindingGroup", sp);
            if (const json* devices = r.Array(s, "devices", sp))
                for (size_t k = 0; k < devices->size(); ++k) {
                    const std::string dp = Reader::Index(sp + ".devices", k);
                    const json& d = r.Object((*devices)[k], dp);
                    cs.devices.push_back({r.String(d, "devicePath", dp), r.Bool(d, "isOptional", dp), r.Bool(d, "isOR", dp)});
                }
            asset->controlSchemes.push_back(std::move(cs));
        }
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, so the byte number in a parse error matches
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputActionAssetError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJson(ss.str(), path);
}

nlohmann::ordered_json InputActionAsset::ToJsonValue() const {
    using oj = nlohmann::ordered_json;
    // ordered_json keeps keys in the order they are inserted, so the order of the assignments
    // below is the order in the output. Empty strings and false flags are written too.
    oj doc = oj::object();
    doc["name"] = name;
    doc["maps"] = oj::array();
    for (auto& m : maps) {
        oj jm = oj::object();
        jm["name"] = m->name;
        jm["id"] = m->id;
        jm["actions"] = oj::array();
        for (auto& a : m->actions) {
            oj ja = oj::object();
            ja["name"] = a->name;
            ja["type"] = TypeName(a->type);
            ja["id"] = a->id;
            ja["expectedControlType"] = a->expectedControlType;
            ja["processors"] = a->processors;
            ja["interactions"] = a->interactions;
            ja["initialStateCheck"] = a->initialStateCheck;
            jm["actions"].push_back(std::move(ja));
        }
        jm["bindings"] = oj::array();
        for (auto& b : m->bindings) {
            oj jb = oj::object();
            jb["name"] = b.name;
            jb["id"] = b.id;
            jb["path"] = b.path;
            jb["interactions"] = b.interactions;
            jb["processors"] = b.processors;
            jb["groups"] = b.groups;
            jb["action"] = b.action;
            jb["isComposite"] = b.isComposite;
            jb["isPartOfComposite"] = b.isPartOfComposite;
            jm["bindings"].push_back(std::move(jb));
        }
        doc["maps"].push_back(std::move(jm));
    }
    doc["controlSchemes"] = oj::array();
    for (auto& s : controlSchemes) {
        oj js = oj::object();
        js["name"] = s.name;
        js["bindingGroup"] = s.bindingGroup;
        js["devices"] = oj::array();
        for (auto& d : s.devices) {
            oj jd = oj::object();
            jd["devicePath"] = d.devicePath;
            jd["isOptional"] = d.isOptional;
            jd["isOR"] = d.isOR;
            js["devices"].push_back(std::move(jd));
        }
        doc["controlSchemes"].push_back(std::move(js));
    }
    return doc;
}

std::string InputActionAsset::ToJson() const { return ToJsonValue().dump(4) + "\n"; }

// Maps are held by unique_ptr, so the returned reference stays good when later maps make the
// vector grow. The back pointer ties the map to this asset's address.
InputActionMapDef& InputActionAsset::AddMap(std::string mapName) {
    auto m = std::make_unique<InputActionMapDef>();
    m->name = std::move(mapName);
    m->asset_ = this;
    maps.push_back(std::move(m));
    return *maps.back();
}

InputActionMapDef* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    // The empty-id test keeps a search for "" from matching every map that has no id. The first
    // match in map order wins.
    for (auto& m : maps)
        if (m->name == nameOrId || (!m->id.empty() && m->id == nameOrId)) return m.get();
    if (throwIfNotFound)
        throw InputActionLookupError("no action map \"" + std::string(nameOrId) + "\" in asset \"" + name + "\"");
    return nullptr;
}

InputActionDef* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // "Player/Move" looks for "Move" in the map "Player" only. Without a slash the maps are
    // searched in order and the first hit wins, so a name used in two maps needs the qualified
    // form.
    if (const size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
        // The map lookup is left non-throwing, so that a missing map is reported below with the
        // full name that was asked for.
        if (InputActionMapDef* m = FindActionMap(nameOrId.substr(0, slash)))
            if (InputActionDef* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (auto& m : maps)
            if (InputActionDef* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound)
        throw InputActionLookupError("no action \"" + std::string(nameOrId) + "\" in asset \"" + name + "\"");
    return nullptr;
}

// Compares addresses, not definitions: an identical action in another asset is not contained in
// this one.
bool InputActionAsset::Contains(const InputActionDef& action) const {
    for (auto& m : maps)
        for (auto& a : m->actions)
            if (a.get() == &action) return true;
    return false;
}

// The pointers are not owned by the caller and must not be used after their actions are gone.
std::vector<InputActionDef*> InputActionAsset::AllActions() const {
    std::vector<InputActionDef*> out;
    for (auto& m : maps)
        for (auto& a : m->actions) out.push_back(a.get());
    return out;
}

// Returns copies in map order; changing them does not change the asset.
std::vector<InputBindingDef> InputActionAsset::bindings() const {
    std::vector<InputBindingDef> out;
    for (auto& m : maps) out.insert(out.end(), m->bindings.begin(), m->bindings.end());
    return out;
}

void InputActionAsset::Enable() {
    for (auto& m : maps) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps) m->Disable();
}

// True only when every map is enabled. An asset without maps is not enabled, though the loop finds
// nothing against it.
bool InputActionAsset::enabled() const {
    for (auto& m : maps)
        if (!m->enabled()) return false;
    return !maps.empty();
}

// Maps, actions and bindings must agree in order as well as content. Actions are held by pointer,
// so they are compared one by one through SameDefinition; the size checks come first because the
// loops index both sides together.
bool InputActionAsset::SameAs(const InputActionAsset& o) const {
    if (name != o.name || maps.size() != o.maps.size() || controlSchemes != o.controlSchemes) return false;
    for (size_t i = 0; i < maps.size(); ++i) {
        const InputActionMapDef& a = *maps[i];
        const InputActionMapDef& b = *o.maps[i];
        if (a.name != b.name || a.id != b.id || a.bindings != b.bindings || a.actions.size() != b.actions.size())
            return false;
        for (size_t k = 0; k < a.actions.size(); ++k)
            if (!a.actions[k]->SameDefinition(*b.actions[k])) return false;
    }
    return true;
}

}  // namespace st
