#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Scene.h"

namespace st {

// A scene file that could not be loaded: "<file>: <JSON path>: <problem>".
struct SceneLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads scene files. Loading runs in passes: build every object, resolve every reference,
// check the templates; only a scene that passed them all is returned, not yet running.
class SceneLoader {
public:
    // Throws SceneLoadError.
    static std::unique_ptr<Scene> LoadFile(const std::string& path, int buildIndex = -1);
    static std::unique_ptr<Scene> LoadText(const std::string& text, const std::string& label, int buildIndex = -1);
    // The same, logging the message and returning null instead of throwing.
    static std::unique_ptr<Scene> TryLoadFile(const std::string& path, int buildIndex = -1);
};

}  // namespace st
