/*
 * Gives the shared analytics state a field codec that only writes: a dump gets the flag and the
 * status as a number, while a read throws FieldError.
 */
#include "services/AnalyticsState.h"

#include "platform/data/FieldCodec.h"

namespace st {

template <>
struct FieldCodec<std::shared_ptr<AnalyticsState>> {
    static void Read(std::shared_ptr<AnalyticsState>&, const nlohmann::json&, LoadContext&) {
        throw FieldError("the analytics state is made at run time, not set");
    }
    static nlohmann::json Write(const std::shared_ptr<AnalyticsState>& m) {
        nlohmann::json o = nlohmann::json::object();
        o["_analyticsInitialized"] = m && m->initialized();
        // A null pointer dumps as not initialized with UnavailableOther, the same pair a fresh
        // state holds.
        o["_dependencyStatus"] = static_cast<int>(m ? m->status() : DependencyStatus::UnavailableOther);
        return o;
    }
};

ST_FIELD_OPS_FROM_CODEC(std::shared_ptr<AnalyticsState>)

}  // namespace st
