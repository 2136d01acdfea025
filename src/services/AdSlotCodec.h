#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/FieldCodec.h"

namespace st {

// Reads and writes one ad slot record of the ad manager's lists. Scene files set the unit id
// (and may set the flags); the ad object is made at run time and is written to the state dump
// as its unit id.
template <class Rec, class Ad>
struct AdSlotCodec {
    const char* type;
    const char* adKey;
    std::unique_ptr<Ad> Rec::*ad;
    const char* idKey;
    std::string Rec::*id;
    const char* loadedKey;
    bool Rec::*loaded;
    const char* chainedKey;
    bool Rec::*chained;

    void Read(Rec& m, const nlohmann::json& v) const {
        if (!v.is_object())
            throw FieldError(std::string("expected an object with \"") + idKey + "\", got " + codec::Describe(v));
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            try {
                if (k == idKey) {
                    if (!it->is_string()) throw FieldError("expected a string, got " + codec::Describe(*it));
                    m.*id = it->template get<std::string>();
                } else if (k == loadedKey) {
                    m.*loaded = codec::ReadBool(*it);
                } else if (k == chainedKey) {
                    m.*chained = codec::ReadBool(*it);
                } else if (k == adKey) {
                    if (!it->is_null() && !it->is_string())
                        throw FieldError("made at run time; expected null, got " + codec::Describe(*it));
                } else {
                    throw FieldError(std::string("unknown field of ") + type);
                }
            } catch (const FieldError& e) {
                throw FieldError(k + ": " + e.what());
            }
        }
    }

    nlohmann::json Write(const Rec& m) const {
        nlohmann::json o = nlohmann::json::object();
        const Ad* a = (m.*ad).get();
        o[adKey] = a ? nlohmann::json(a->adUnitId()) : nlohmann::json(nullptr);
        o[idKey] = m.*id;
        o[loadedKey] = m.*loaded;
        o[chainedKey] = m.*chained;
        return o;
    }
};

}  // namespace st
