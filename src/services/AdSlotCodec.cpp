/*
 * Converts one ad slot record to and from JSON under key names the caller supplies, so different
 * record types can share the code. Read rejects keys it does not know, while Write puts out the
 * ad, id and both flags.
 */
#include "services/AdSlotCodec.h"

#include "platform/data/FieldCodec.h"

namespace st::adslot {

void Read(const AdSlotKeys& keys, const nlohmann::json& v, std::string& id, bool& loaded, bool& chained) {
    if (!v.is_object())
        throw FieldError(std::string("expected an object with \"") + keys.id + "\", got " + codec::Describe(v));
    // Goes through the keys that are present, so a missing one leaves the caller's value as it
    // was.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        try {
            if (k == keys.id) {
                if (!it->is_string()) throw FieldError("expected a string, got " + codec::Describe(*it));
                id = it->get<std::string>();
            } else if (k == keys.loaded) {
                loaded = codec::ReadBool(*it);
            } else if (k == keys.chained) {
                chained = codec::ReadBool(*it);
            } else if (k == keys.ad) {
                // Checked but not stored, so a dump that holds a unit id here can be read back.
                if (!it->is_null() && !it->is_string())
                    throw FieldError("made at run time; expected null, got " + codec::Describe(*it));
            } else {
                throw FieldError(std::string("unknown field of ") + keys.type);
            }
        } catch (const FieldError& e) {
            // Puts the key in front of the message, so the error names the field that failed.
            throw FieldError(k + ": " + e.what());
        }
    }
}

void Write(const AdSlotKeys& keys, const std::string* adUnitId, const std::string& id, bool loaded, bool chained,
           nlohmann::json& out) {
    out = nlohmann::json::object();
    out[keys.ad] = adUnitId ? nlohmann::json(*adUnitId) : nlohmann::json(nullptr);
    out[keys.id] = id;
    out[keys.loaded] = loaded;
    out[keys.chained] = chained;
}

}  // namespace st::adslot
