#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/data/FieldOps.h"

namespace st {

namespace adobject {
void Read(const nlohmann::json& v);  // throws FieldError unless null or a unit id
void Write(const std::string* adUnitId, nlohmann::json& out);
}  // namespace adobject

// A lone ad object field (the rewarded video), made at run time: written as its unit id; what a
// file holds there (null, or the unit id a dump wrote) is ignored.
template <class Ad>
struct AdObjectOps {
    static const FieldOps& Get() {
        static constexpr FieldOps ops{
            [](void*, const nlohmann::json& v, LoadContext&) { adobject::Read(v); },
            [](const void* m, nlohmann::json& out) {
                const auto& ad = *static_cast<const std::unique_ptr<Ad>*>(m);
                const std::string unit = ad ? ad->adUnitId() : std::string();
                adobject::Write(ad ? &unit : nullptr, out);
            }};
        return ops;
    }
};

}  // namespace st
