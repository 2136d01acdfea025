/*
 * Turns the JSON ad settings into an AdSettings, refusing the whole document at the first mistake.
 * LoadFile reads the text and hands it to Parse, which lets read fill a local object. The helpers
 * report a problem by throwing Bad, and Parse turns that into an error line with the file label
 * and the setting's path. The caller's object is replaced only after everything has passed.
 */
#include "platform/ads/AdSettings.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/data/Assets.h"
#include "platform/data/FieldCodec.h"

namespace st {
namespace {
using nlohmann::json;

// Carries a failure up to Parse. An empty where means the document itself and is printed as "/".
struct Bad {
    std::string where;
    std::string what;
};

double number(const json& doc, const std::string& key, double lo, double hi, const std::string& where) {
    // The key must exist: at() would otherwise throw a json exception, which Parse does not catch
    // around read. Optional settings are therefore tested with contains first.
    const json& v = doc.at(key);
    // The type test comes first because get<double>() throws on a string or an object. Both bounds
    // are allowed values.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", lo, hi);
        throw Bad{where, "expected a number from " + std::string(range) + ", got " + codec::Describe(v)};
    }
    return v.get<double>();
}

AdFormat format(const json& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Compares with AdFormatName, so the accepted spellings follow that function; case
        // matters, and "Banner" is refused.
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
            if (s == AdFormatName(f)) return f;
    }
    throw Bad{where, "expected \"banner\", \"interstitial\" or \"rewarded\", got " + codec::Describe(v)};
}

void read(const json& doc, AdSettings& s) {
    if (!doc.is_object()) throw Bad{"", "expected an object of settings"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const char* known[] = {"comment",  "network",     "applicationId", "initLatencySeconds",
                                      "loadLatencySeconds", "fillRate", "failureRate", "units"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        // A misspelt key such as "fillrate" is an error here instead of silently leaving the
        // default. "comment" is accepted but its value is not used.
        if (!ok) throw Bad{"/" + it.key(), "unknown setting"};
    }
    if (doc.contains("network")) {
        const json& v = doc["network"];
        if (v == "local")
            s.network = AdSettings::Network::Local;
        else if (v == "none")
            s.network = AdSettings::Network::None;
        else
            throw Bad{"/network", "expected \"local\" or \"none\", got " + codec::Describe(v)};
    }
    if (doc.contains("applicationId")) {
        const json& v = doc["applicationId"];
        if (!v.is_string()) throw Bad{"/applicationId", "expected a string, got " + codec::Describe(v)};
        s.applicationId = v.get<std::string>();
    }
    // Tested after both keys are read, since either value may come from the file or from the
    // defaults.
    if (s.network == AdSettings::Network::Local && s.applicationId.empty())
        throw Bad{"/applicationId", "the local network needs an application identifier"};
    const double maxLatency = AdSettings::kMaxLatencySeconds;
    if (doc.contains("initLatencySeconds"))
        s.initLatencySeconds = number(doc, "initLatencySeconds", 0, maxLatency, "/initLatencySeconds");
    if (doc.contains("loadLatencySeconds")) {
        const json& v = doc["loadLatencySeconds"];
        if (v.is_number()) {
            // A plain number fixes the delay: 0.5 sets both min and max to 0.5. The object form
            // needs both ends, and equal ends are accepted.
            s.loadLatencyMinSeconds = s.loadLatencyMaxSeconds =
                number(doc, "loadLatencySeconds", 0, maxLatency, "/loadLatencySeconds");
        } else if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key() != "min" && it.key() != "max")
                    throw Bad{"/loadLatencySeconds/" + it.key(), "unknown setting (min and max are known)"};
            if (!v.contains("min") || !v.contains("max"))
                throw Bad{"/loadLatencySeconds", "expected both \"min\" and \"max\""};
            s.loadLatencyMinSeconds = number(v, "min", 0, maxLatency, "/loadLatencySeconds/min");
            s.loadLatencyMaxSeconds = number(v, "max", 0, maxLatency, "/loadLatencySeconds/max");
            if (s.loadLatencyMaxSeconds < s.loadLatencyMinSeconds)
                throw Bad{"/loadLatencySeconds", "max is below min"};
        } else {
            throw Bad{"/loadLatencySeconds",
                      "expected seconds or {\"min\": seconds, \"max\": seconds}, got " + codec::Describe(v)};
        }
    }
    if (doc.contains("fillRate")) s.fillRate = number(doc, "fillRate", 0, 1, "/fillRate");
    if (doc.contains("failureRate")) s.failureRate = number(doc, "failureRate", 0, 1, "/failureRate");
    if (doc.contains("units")) {
        const json& v = doc["units"];
        if (!v.is_object()) throw Bad{"/units", "expected an object of unit id: format, got " + codec::Describe(v)};
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key().empty()) throw Bad{"/units", "a unit id is empty"};
            s.units[it.key()] = format(it.value(), "/units/\"" + it.key() + "\"");
        }
    }
}
}  // namespace

bool AdSettings::Parse(const std::string& text, const std::string& label, AdSettings& out, std::string& error) {
    json doc;
    try {
        // The last two arguments make syntax errors throw and let the file contain comments.
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        // A syntax error, or a number no type can hold (1e400) that the parser reports apart.
        error = label + ": malformed JSON: " + e.what();
        return false;
    }
    // Starts from the defaults, not from what out holds, so settings left out of the text do not
    // keep earlier values.
    AdSettings s;
    try {
        read(doc, s);
    } catch (const Bad& b) {
        error = label + ": " + (b.where.empty() ? "/" : b.where) + ": " + b.what;
        return false;
    }
    out = std::move(s);
    return true;
}

bool AdSettings::LoadFile(const std::string& path, AdSettings& out, std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text)) {
        error = path + ": cannot read the ad settings";
        return false;
    }
    // The path doubles as the label, so parse errors name the file.
    return Parse(text, path, out, error);
}

}  // namespace st
