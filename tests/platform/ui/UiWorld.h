#pragma once
#include <string>

#include "platform/data/SceneLoader.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace st::test {

// A test world with a 1920x1080 screen (restored afterwards) and helpers for UI trees.
class UiWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Screen::SetSize(1920, 1080);
    }
    void TearDown() override {
        Screen::SetSize(1920, 1080);
        TestWorld::TearDown();
    }
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* go = Make(name);
        go->AddComponent<Canvas>()->sortOrder = sortOrder;
        return go;
    }
    // An element with its rect given by anchors, pivot, size and position.
    RectTransform* MakeRect(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 pos = {0, 0},
                            glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                            glm::vec2 pivot = {0.5f, 0.5f}) {
        auto* r = Make(name, parent)->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->anchoredPosition = pos;
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        return r;
    }
    void Load(const std::string& json) { rt->ReplaceScene(SceneLoader::LoadText(json, "ui-test.json")); }
    // The load error message, or "" when it loaded.
    static std::string LoadError(const std::string& json) {
        try {
            SceneLoader::LoadText(json, "ui-test.json");
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace st::test
