/*
 * Turns scene text into a finished Scene or throws. The file entry reads the text and passes it to
 * the text entry, which drives a single SceneBuilder through its passes; the non-throwing entry
 * wraps the file one.
 */
#include <nlohmann/json.hpp>

#include "platform/data/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneBuilder.h"

namespace st {
using nlohmann::json;

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& label, int buildIndex) {
    const json doc = SceneBuilder::ParseText(text, label);
    auto scene = std::make_unique<Scene>("", buildIndex);
    scene->path = label;
    SceneBuilder b(*scene, label);
    b.BuildFile(doc);
    // Must follow BuildFile, so that a reference can name an object written later in the file. If
    // a step throws, the unique_ptr frees the half-built scene.
    b.ResolveAll();
    b.CheckTemplates();
    if (scene->name.empty()) scene->name = label;
    return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path, int buildIndex) {
    std::string text, why;
    if (!Assets::ReadText(path, text, why)) throw SceneLoadError(path + ": cannot read the file: " + why);
    return LoadText(text, path, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::TryLoadFile(const std::string& path, int buildIndex) {
    try {
        return LoadFile(path, buildIndex);
    } catch (const SceneLoadError& e) {
        Log::Error(std::string("scene not loaded: ") + e.what());
        return nullptr;
    }
}

}  // namespace st
