#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/data/FieldOps.h"

namespace st {

// The keys one ad slot record is written with.
struct AdSlotKeys {
    const char* type;
    const char* ad;
    const char* id;
    const char* loaded;
    const char* chained;
};
namespace adslot {
void Read(const AdSlotKeys& keys, const nlohmann::json& v, std::string& id, bool& loaded, bool& chained);
// `adUnitId` is null while the slot has no ad object.
void Write(const AdSlotKeys& keys, const std::string* adUnitId, const std::string& id, bool loaded, bool chained,
           nlohmann::json& out);
}  // namespace adslot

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

    AdSlotKeys keys() const { return {type, adKey, idKey, loadedKey, chainedKey}; }
    void Read(Rec& m, const nlohmann::json& v) const { adslot::Read(keys(), v, m.*id, m.*loaded, m.*chained); }
    void Write(const Rec& m, nlohmann::json& out) const {
        const Ad* a = (m.*ad).get();
        const std::string unit = a ? a->adUnitId() : std::string();
        adslot::Write(keys(), a ? &unit : nullptr, m.*id, m.*loaded, m.*chained, out);
    }
};

// The field table entry of a record type read and written by `codec`.
template <class Rec, const auto& codec>
struct AdSlotOps {
    static const FieldOps& Get() {
        static constexpr FieldOps ops{
            [](void* m, const nlohmann::json& v, LoadContext&) { codec.Read(*static_cast<Rec*>(m), v); },
            [](const void* m, nlohmann::json& out) { codec.Write(*static_cast<const Rec*>(m), out); }};
        return ops;
    }
};

}  // namespace st
