/*
 * Turns the running game into one JSON document and writes it to disk. Capture takes the clock and
 * profile values, then walks the roots of the active and the persistent scene, and dumpObject adds
 * each object it reaches to a flat table keyed by path. Ordered JSON keeps keys in the order they
 * were added, so the order of the statements is the layout of the file. Write replaces the target
 * only once the whole text has gone to a temporary file beside it.
 */
#include "platform/app/StateDump.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Utf8.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/ProfileSystem.h"

namespace st {
using nlohmann::ordered_json;

namespace {
// Adds this object, then calls itself for the children. The entry goes in before theirs, so a
// parent comes ahead of its children in the output.
void dumpObject(GameObject& go, ordered_json& objects) {
    ordered_json o;
    o["active"] = go.activeSelf();
    o["activeInHierarchy"] = go.activeInHierarchy();
    // Tag and layer are left out at their defaults, so a missing key means "Untagged" or layer 0.
    if (go.tag != "Untagged") o["tag"] = go.tag;
    if (go.layer() != 0) o["layer"] = go.layer();
    const Transform& t = go.transform();
    ordered_json comps;
    comps["Transform"] = {{"position", codec::WriteVec<3>(t.localPosition())},
                          {"rotation", codec::WriteVec<3>(t.localEulerAngles())},
                          {"scale", codec::WriteVec<3>(t.localScale())},
                          {"worldPosition", codec::WriteVec<3>(t.position())}};
    // Counts the components of each type on this object to keep their keys apart: the first Foo is
    // "Foo", the second "Foo[1]", the third "Foo[2]".
    std::map<std::string, int> seen;
    for (auto& c : go.components()) {
        const std::string type = c->typeName();
        int n = seen[type]++;
        const std::string key = n ? type + "[" + std::to_string(n) + "]" : type;
        ordered_json cj;
        cj["enabled"] = c->enabled();
        if (const TypeInfo* info = c->type())
            for (const FieldInfo* f : info->AllFields()) {
                // A field that throws becomes null and the rest of the dump goes on.
                try {
                    cj[f->key] = ordered_json::parse(f->write(*c).dump());
                } catch (...) {
                    cj[f->key] = nullptr;
                }
            }
        comps[key] = std::move(cj);
    }
    o["components"] = std::move(comps);
    objects[go.path()] = std::move(o);
    for (Transform* ch : go.transform().children())
        if (!ch->gameObject().destroyed()) dumpObject(ch->gameObject(), objects);
}
}  // namespace

ordered_json StateDump::Capture(Runtime& rt) {
    ordered_json d;
    d["scene"] = rt.activeScene().buildIndex;
    d["sceneName"] = rt.activeScene().name;
    d["timeScale"] = rt.clock().timeScale;
    d["frameCount"] = rt.clock().frame;
    // Microseconds to seconds: 1500000 becomes 1.5.
    d["time"] = static_cast<double>(rt.clock().scaledUs) * 1e-6;
    d["unscaledTime"] = static_cast<double>(rt.clock().unscaledUs) * 1e-6;
    ordered_json prefs = ordered_json::object();
    // A hand-edited profile can hold a key that is not text; it is shown escaped, not dropped.
    if (ProfileSystem* profile = rt.system<ProfileSystem>())
        for (auto& [k, v] : profile->store().Entries()) prefs[Utf8::Escaped(k)] = v;
    d["prefs"] = std::move(prefs);
    ordered_json objects = ordered_json::object();
    for (GameObject* root : rt.activeScene().roots())
        if (!root->destroyed()) dumpObject(*root, objects);
    d["objects"] = std::move(objects);
    // Kept in a table of its own, so an object here cannot replace one with the same path in the
    // active scene.
    ordered_json survivors = ordered_json::object();
    for (GameObject* root : rt.persistentScene().roots())
        if (!root->destroyed()) dumpObject(*root, survivors);
    d["dontDestroyOnLoad"] = std::move(survivors);
    return d;
}

bool StateDump::Write(Runtime& rt, const std::string& path) {
    // Any other string that is not UTF-8 (a field set from a script) is shown with U+FFFD.
    const std::string text = Capture(rt).dump(2, ' ', false, ordered_json::error_handler_t::replace);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text << '\n')) {
            Log::Error("state dump: cannot write \"" + path + "\"");
            return false;
        }
    }
    // The stream was closed at the end of the block above, so the file is complete when it takes
    // the final name.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        Log::Error("state dump: cannot write \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace st
