/*
 * Reads, writes and runs calls that are stored as data. Read checks the component type, the method
 * and the argument at once against the type table, but leaves the target to a fix-up, because that
 * object may not exist yet. Invoke then needs just the resolved target and the method info, and
 * looks the component up anew on each call.
 */
#include "platform/data/MethodBinding.h"

#include "platform/data/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace st {
using nlohmann::json;

namespace {
// Exact type names are tried on all components before base types: with components Derived, Base
// and the name "Base", the second one is returned although the first would match too.
Component* findComponent(GameObject& go, const std::string& type) {
    for (auto& c : go.components())
        if (c->typeName() == type) return c.get();
    // A base type named in the binding matches a derived component.
    if (const TypeInfo* want = TypeRegistry::Find(type))
        for (auto& c : go.components())
            if (want->isInstance && want->isInstance(*c)) return c.get();
    return nullptr;
}
}  // namespace

bool MethodBinding::Invoke() const {
    GameObject* go = target.get();
    // `info` is null until Read has succeeded, so a binding that was never loaded ends here as
    // well.
    if (!go || !info) {
        Log::Warning("binding " + component + "." + method + ": the target object is gone");
        return false;
    }
    Component* c = findComponent(*go, component);
    if (!c) {
        Log::Warning("binding " + component + "." + method + ": \"" + go->path() + "\" has no " + component);
        return false;
    }
    info->call(*c, arg);
    return true;
}

void FieldCodec<MethodBinding>::Read(MethodBinding& m, const json& v, LoadContext& ctx) {
    if (!v.is_object()) throw FieldError("expected {target, component, method, arg}");
    for (auto& [k, x] : v.items())
        if (k != "target" && k != "component" && k != "method" && k != "arg")
            throw FieldError("unknown key \"" + k + "\" in a call (expected target, component, method, arg)");
    if (!v.contains("component") || !v["component"].is_string()) throw FieldError("a call needs a \"component\"");
    if (!v.contains("method") || !v["method"].is_string()) throw FieldError("a call needs a \"method\"");
    m.component = v["component"].get<std::string>();
    m.method = v["method"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(m.component);
    if (!type) throw FieldError("unknown component type \"" + m.component + "\"");
    m.info = type->FindMethod(m.method);
    if (!m.info) throw FieldError(m.component + " has no method \"" + m.method + "\"");
    // Stays at index 0, meaning no argument, when "arg" is absent or null.
    Value raw;
    if (v.contains("arg")) {
        const json& a = v["arg"];
        if (a.is_boolean()) raw = a.get<bool>();
        else if (a.is_number_integer()) raw = codec::ReadInt(a);
        else if (a.is_number()) raw = codec::ReadFloat(a);
        else if (a.is_string()) raw = a.get<std::string>();
        else if (!a.is_null()) throw FieldError("an argument must be a bool, number or string");
    }
    // Stores the argument in the kind the method takes, so Invoke can pass it on without
    // converting.
    if (!ConvertValue(raw, m.info->arg, m.arg))
        throw FieldError(m.component + "." + m.method + " takes " + ArgKindName(m.info->arg) + ", not " +
                         (raw.index() == 0 ? std::string("nothing") : "\"" + ValueToString(raw) + "\""));
    if (!v.contains("target")) throw FieldError("a call needs a \"target\"");
    const json target = v["target"];
    // The fix-up writes through this pointer, so the binding must stay at the same address until
    // the fix-ups have run. The target JSON is copied into the closure and does not depend on the
    // document.
    MethodBinding* slot = &m;
    ctx.Defer("", [slot, target](LoadContext& c) {
        GameObject* go = c.ResolveObject(target);
        // Checked here so that a missing component fails the load instead of showing up at the
        // first Invoke.
        if (!findComponent(*go, slot->component))
            throw FieldError("\"" + go->path() + "\" has no " + slot->component + " to call");
        slot->target = go;
    });
}

json FieldCodec<MethodBinding>::Write(const MethodBinding& m) {
    json o = {{"target", codec::RefToJson(m.target.get())}, {"component", m.component}, {"method", m.method}};
    // The cases follow the order of the alternatives in Value and must change with it; index 0
    // writes no "arg", which Read takes as no argument.
    switch (m.arg.index()) {
        case 1: o["arg"] = std::get<bool>(m.arg); break;
        case 2: o["arg"] = std::get<int>(m.arg); break;
        case 3: o["arg"] = std::get<float>(m.arg); break;
        case 4: o["arg"] = std::get<std::string>(m.arg); break;
        default: break;
    }
    return o;
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(MethodBinding)
}  // namespace st
