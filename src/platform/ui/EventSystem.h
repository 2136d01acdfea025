#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace st {

class Button;
class Canvas;
class Component;
class GameObject;

// Pointers over the UI: the raycast that lists the UI elements under a screen point and the
// press / release that clicks buttons. Screen points are in pixels with the origin at the
// bottom-left corner and y up. The input layer feeds pointer events in (mouse and touches,
// each touch with its own pointer id); the automation `click` verb is installed here too.
//
// Draw order, which is also hit order: canvases by sortOrder (higher on top; equal ones in
// scene order, later on top), then the hierarchy, a parent under its children and later
// siblings over earlier ones. Hits skip inactive objects, disabled graphics, graphics
// without raycastTarget and subtrees under a CanvasGroup that does not block raycasts.
class EventSystem final : public EngineSystem {
public:
    struct Hit {
        GameObject* object = nullptr;
        Component* element = nullptr;  // the Graphic hit (or the Button hit through its rect)
        const Canvas* canvas = nullptr;  // the canvas it sorts in
    };

    EventSystem();
    ~EventSystem() override;
    // The current Runtime's event system, or null.
    static EventSystem* Get();

    // Every UI element under the point, topmost first (appended to `out`, which is cleared).
    void RaycastAll(const glm::vec2& screenPoint, std::vector<Hit>& out) const;
    std::vector<Hit> RaycastAll(const glm::vec2& screenPoint) const;
    bool IsPointerOverUI(const glm::vec2& screenPoint) const;
    // The button a pointer at this point would press (the topmost hit's nearest Button at or
    // above it), or null when the topmost element belongs to no button or it cannot be pressed.
    Button* ButtonAt(const glm::vec2& screenPoint) const;

    // A press goes to the button under the point; the release clicks it when it comes over
    // the same button and the button can still be pressed.
    void PointerDown(const glm::vec2& screenPoint, int pointerId = 0);
    void PointerUp(const glm::vec2& screenPoint, int pointerId = 0);
    // Forgets every pointer (all presses released without a click), e.g. when input is lost.
    void CancelPointers();
    // The button the pointer went down on, while it is held.
    Button* pressedButton(int pointerId = 0) const;

    // Whether a pointer at the middle of the button would press it; when not, `why` says what
    // is in the way (the object on top of it, or that it is off the screen).
    bool PointerReaches(const Button& button, std::string* why = nullptr) const;

    // The automation click: presses and releases the Button on `go` as a pointer at its middle
    // would; false (nothing happens, `why` says why) when there is none, it cannot be pressed,
    // or something else on the screen covers it there.
    static bool ClickObject(GameObject& go, std::string* why = nullptr);

    void SceneUnloading(Runtime& rt, Scene& scene) override;

private:
    struct Press {
        int pointerId;
        Ref<Button> button;
    };
    std::vector<Press> presses_;
};

}  // namespace st
