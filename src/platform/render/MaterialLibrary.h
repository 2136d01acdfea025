#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace st {

// Shared materials by name: "Asphalt" is assets/materials/Asphalt.json, loaded on first use
// and then the one instance every user of the name gets, for the rest of the run (scene
// loads keep it, and with it whatever the game changed on it). "Default" always exists.
class MaterialLibrary {
public:
    // Null, with `error` naming the file and the problem, when the material cannot be made.
    static MaterialPtr Get(std::string_view name, std::string* error = nullptr);
    // A material made in code, shared under its name from now on.
    static void Add(MaterialPtr material);
    // Builds a material from its description (the format of the files), for inline materials
    // of scene files. Throws FieldError naming the key at fault.
    static MaterialPtr Parse(const nlohmann::json& description, std::string name);
};

}  // namespace st
