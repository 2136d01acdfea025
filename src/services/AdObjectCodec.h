#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/data/FieldCodec.h"

namespace st {

// A lone ad object field (the rewarded video), made at run time: written as its unit id; what a
// file holds there (null, or the unit id a dump wrote) is ignored.
template <class Ad>
struct AdObjectCodec {
    static void Read(std::unique_ptr<Ad>&, const nlohmann::json& v, LoadContext&) {
        if (!v.is_null() && !v.is_string())
            throw FieldError("made at run time; expected null, got " + codec::Describe(v));
    }
    static nlohmann::json Write(const std::unique_ptr<Ad>& m) {
        return m ? nlohmann::json(m->adUnitId()) : nlohmann::json(nullptr);
    }
};

}  // namespace st
