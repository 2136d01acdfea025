/*
 * Loads a triangle picture from a JSON file when the object wakes. Awake resolves the path, reads
 * the text and hands it to Parse, which checks each value before storing it; the first failing
 * step leaves its reason in a shared string for one log line. The vertex list ends up either
 * complete or empty.
 */
#include "platform/ui/VectorArt.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(VectorArt) {
    t.Base<Graphic>();
    t.Field("file", &VectorArt::file);
}

void VectorArt::Awake() {
    // No file named is not an error, so nothing is logged.
    if (file.empty()) return;
    const std::string path = Assets::Resolve(Assets::Root(), file);
    std::string text, why;
    if (path.empty()) why = "the path leaves the assets folder";
    else if (Assets::ReadText(path, text, why) && Parse(text, why)) return;
    // Parse empties the list on its own failures, but a bad path or failed read never gets that
    // far.
    vertices_.clear();
    Log::Error("VectorArt \"" + gameObject().path() + "\": " + file + ": " + why);
}

bool VectorArt::Parse(const std::string& text, std::string& why) {
    vertices_.clear();
    // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "not a JSON object", false;
    const auto size = j.find("size");
    const auto tris = j.find("triangles");
    if (size == j.end() || !size->is_number() || !(size->get<double>() > 0)) return why = "\"size\" must be a positive number", false;
    if (tris == j.end() || !tris->is_array()) return why = "\"triangles\" must be a list", false;
    const float s = size->get<float>();
    vertices_.reserve(tris->size() * 3);
    for (size_t i = 0; i < tris->size(); ++i) {
        const auto& t = (*tris)[i];
        // Each triangle is one flat list, so its second vertex reads entries 6 to 11.
        if (!t.is_array() || t.size() != 18) {
            vertices_.clear();
            return why = "triangle " + std::to_string(i) + " needs 18 numbers (x y r g b a, three times)", false;
        }
        for (size_t v = 0; v < 3; ++v) {
            float n[6];
            for (size_t k = 0; k < 6; ++k) {
                const auto& x = t[v * 6 + k];
                if (!x.is_number() || !std::isfinite(x.get<double>())) {
                    vertices_.clear();
                    return why = "triangle " + std::to_string(i) + " has a value that is not a number", false;
                }
                n[k] = x.get<float>();
            }
            // Scales to 0..1 and turns y upward: with size 100, the point (25, 10) becomes (0.25,
            // 0.9).
            vertices_.push_back(Vertex{{n[0] / s, 1 - n[1] / s}, {n[2], n[3], n[4], n[5]}});
        }
    }
    return true;
}

}  // namespace st
