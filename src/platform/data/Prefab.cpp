/*
 * Connects Prefab fields to the named templates of a load: "@Name" is looked up through the load
 * context, and null stands for an unset field in both directions.
 */
#include <nlohmann/json.hpp>

#include "platform/data/Prefab.h"

#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateSet.h"

namespace st {

const std::string& Prefab::name() const {
    // Static because the function returns a reference, which must outlive the call even when no
    // template is set.
    static const std::string none;
    return data ? data->name() : none;
}

template <>
struct FieldCodec<Prefab> {
    static void Read(Prefab& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const Prefab& m);
};

void FieldCodec<Prefab>::Read(Prefab& m, const nlohmann::json& v, LoadContext& ctx) {
    m.data.reset();
    if (v.is_null()) return;
    // The size test rejects a bare "@"; "@Coin" looks up "Coin".
    if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '@')
        throw FieldError("expected a template name written \"@Name\", got " + codec::Describe(v));
    const std::string name = v.get<std::string>().substr(1);
    m.data = ctx.FindTemplate(name);
    if (!m.data) throw FieldError("no template named \"" + name + "\"");
}

nlohmann::json FieldCodec<Prefab>::Write(const Prefab& m) {
    if (!m.data) return nullptr;
    return "@" + m.data->name();
}

ST_FIELD_OPS_FROM_CODEC(Prefab)

}  // namespace st
