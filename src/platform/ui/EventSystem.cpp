/*
 * Finds the UI elements under a screen point and turns pointer presses and releases into button
 * clicks. Each enabled root canvas is walked depth first, hits are noted with their place in the
 * draw order, and a sort puts the topmost first; ButtonAt climbs from that one to a button.
 * presses_ remembers which button each pointer went down on, so a PointerUp clicks only after a
 * PointerDown with the same id. Handlers may destroy buttons, so these are held by Ref and tested
 * again after calls into them.
 */
#include "platform/ui/EventSystem.h"
#include "platform/core/SystemOrder.h"

#include <algorithm>

#include "platform/core/AutomationHooks.h"
#include "platform/core/Runtime.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace st {
namespace {
// Exists for its initialiser, which registers the factory during static initialisation.
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::UiEvents, [] { return std::make_unique<EventSystem>(); });

// The automation `click` verb presses buttons; installed once, whatever else is linked.
[[maybe_unused]] const bool clickHook = [] {
    AutomationHooks::click() = [](GameObject& go, std::string& why) { return EventSystem::ClickObject(go, &why); };
    return true;
}();

// A hit with its sort keys, compared in the order they stand here.
struct Entry {
    EventSystem::Hit hit;
    int sortOrder;
    size_t canvasIndex;
    size_t drawIndex;
};

// One Walk is shared by the whole recursion under a root canvas, so drawIndex keeps counting from
// branch to branch.
struct Walk {
    glm::vec2 point;  // in the root canvas's reference pixels
    size_t canvasIndex;
    size_t drawIndex = 0;
    std::vector<Entry>* out;
};

// The element on an object that pointers can hit, or null.
Component* hitTarget(const GameObject& go) {
    // A graphic decides alone for its object: if it is disabled or no raycast target, a Button
    // beside it is not hit through its rect either.
    if (const Graphic* g = go.GetComponent<Graphic>()) {
        return g->enabled() && g->raycastTarget ? const_cast<Graphic*>(g) : nullptr;
    }
    if (const Button* b = go.GetComponent<Button>(); b && b->enabled()) return const_cast<Button*>(b);
    return nullptr;
}

// Tests an object, then its children with their own rects. Children are visited even when the
// point misses the parent, so one that sticks out can still be hit.
void visit(GameObject& go, const UiRect& rect, const glm::vec2& scale, const Canvas* sortCanvas, Walk& w) {
    if (!go.activeInHierarchy() || go.destroyed()) return;
    if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
    // The nested canvas changes the sort order from here down, while canvasIndex stays that of the
    // root.
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled()) sortCanvas = c;
    // Numbered before the children, so a child ranks above its parent and a later sibling above an
    // earlier one with its whole subtree.
    const size_t order = w.drawIndex++;
    if (Component* target = hitTarget(go); target && !rect.empty() && rect.Contains(w.point))
        w.out->push_back({{&go, target, sortCanvas}, sortCanvas->sortOrder, w.canvasIndex, order});
    for (Transform* ch : go.transform().children()) {
        GameObject& child = ch->gameObject();
        // A fresh copy for each child, so what is done to it for one does not reach the siblings.
        glm::vec2 s = scale;
        const UiRect r = RectTransform::Layout(child.GetComponent<RectTransform>(),
                                               glm::vec2(child.transform().localScale()), rect, s);
        visit(child, r, s, sortCanvas, w);
    }
}
}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Get() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<EventSystem>() : nullptr;
}

void EventSystem::RaycastAll(const glm::vec2& screenPoint, std::vector<Hit>& out) const {
    out.clear();
    Runtime* rt = Runtime::current();
    if (!rt) return;
    std::vector<Entry> entries;
    size_t canvasIndex = 0;
    for (Canvas* c : rt->FindObjectsOfType<Canvas>()) {
        // The walk from the root reaches nested canvases, and starting from them too would list
        // their elements twice. A disabled root takes its nested canvases out with it.
        if (!c->enabled() || Canvas::RootOf(c->gameObject()) != c) continue;  // nested ones: inside
        // At a scale of 2/3, screen point (640, 360) becomes (960, 540) in reference pixels.
        const float s = c->scaleFactor();
        Walk w{screenPoint / s, canvasIndex++, 0, &entries};
        visit(c->gameObject(), UiRect{{0, 0}, c->size()}, glm::vec2(1), c, w);
    }
    // Later means on top, so each key sorts downwards; a canvas with sortOrder 5 comes before one
    // with 0 wherever they stand in the scene.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.drawIndex > b.drawIndex;
    });
    for (const Entry& e : entries) out.push_back(e.hit);
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(const glm::vec2& screenPoint) const {
    std::vector<Hit> out;
    RaycastAll(screenPoint, out);
    return out;
}

bool EventSystem::IsPointerOverUI(const glm::vec2& screenPoint) const { return !RaycastAll(screenPoint).empty(); }

Button* EventSystem::ButtonAt(const glm::vec2& screenPoint) const {
    const std::vector<Hit> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // The topmost element takes the pointer; it belongs to the nearest button above it.
    const GameObject* root = &Canvas::RootOf(*hits.front().object)->gameObject();
    for (Transform* t = &hits.front().object->transform(); t; t = t->parent()) {
        // The nearest button decides even when it cannot be pressed; the pointer does not pass on
        // to a button further up or behind.
        if (Button* b = t->gameObject().GetComponent<Button>()) return b->CanPress() ? b : nullptr;
        if (&t->gameObject() == root) break;  // buttons outside the UI tree do not count
    }
    return nullptr;
}

void EventSystem::PointerDown(const glm::vec2& screenPoint, int pointerId) {
    // A pointer that goes down again without coming up first lets go of its old button.
    for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].pointerId == pointerId) {
            // The Ref is copied and the entry erased before PointerUp, whose handlers could come
            // back to this list.
            Ref<Button> old = presses_[i].button;
            presses_.erase(presses_.begin() + static_cast<long>(i));
            if (old) old->PointerUp();
            break;
        }
    Button* b = ButtonAt(screenPoint);
    if (!b) return;
    // Recorded before the button is told, so a press handler that asks pressedButton finds it.
    presses_.push_back({pointerId, Ref<Button>(b)});
    b->PointerDown();
}

void EventSystem::PointerUp(const glm::vec2& screenPoint, int pointerId) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return;
    // A copy, because the erase below destroys the entry that the iterator points at.
    const Ref<Button> pressed = it->button;
    presses_.erase(it);
    Button* b = pressed.get();
    if (!b) return;
    b->PointerUp();
    // Release handlers may have destroyed, disabled or covered the button, so the Ref and the
    // point are checked afresh; ButtonAt includes the CanPress test.
    if (pressed && ButtonAt(screenPoint) == b) b->Click();
}

void EventSystem::CancelPointers() {
    // Swapping first means handlers see no pointer held and cannot alter the vector being looped
    // over.
    std::vector<Press> all;
    all.swap(presses_);
    for (const Press& p : all)
        if (Button* b = p.button.get()) b->PointerUp();
}

Button* EventSystem::pressedButton(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointerId == pointerId) return p.button.get();
    return nullptr;
}

bool EventSystem::PointerReaches(const Button& button, std::string* why) const {
    const RectTransform* rt = button.gameObject().GetComponent<RectTransform>();
    if (!rt || !Canvas::RootOf(button.gameObject())) return true;  // not laid out on a canvas: nothing to cover it
    // Only the middle is tested, so a button covered at its edges still counts as reachable.
    const glm::vec2 middle = rt->ScreenRect().center();
    const bool onScreen = middle.x >= 0 && middle.y >= 0 && middle.x <= static_cast<float>(Screen::width()) &&
                          middle.y <= static_cast<float>(Screen::height());
    if (!onScreen) {
        if (why) *why = "it is off the screen";
        return false;
    }
    // Compares buttons rather than the top element, so a label on the button itself is not taken
    // for a cover.
    if (ButtonAt(middle) == &button) return true;
    if (why) {
        const std::vector<Hit> hits = RaycastAll(middle);
        *why = hits.empty() ? std::string("it takes no pointers there")
                            : "\"" + hits.front().object->path() + "\" covers it";
    }
    return false;
}

bool EventSystem::ClickObject(GameObject& go, std::string* why) {
    Button* b = go.GetComponent<Button>();
    if (!b || !b->CanPress()) {
        if (why) *why = b ? "its button cannot be pressed (inactive or not interactable)" : "it has no button";
        return false;
    }
    // Without a running event system the cover test is skipped and CanPress alone decides.
    if (const EventSystem* ui = Get(); ui && !ui->PointerReaches(*b, why)) return false;
    // Any of the three calls below may destroy the button. The result is true even if the press
    // handlers prevented the click itself.
    const Ref<Button> self(b);
    b->PointerDown();
    if (self) b->PointerUp();
    if (self && b->CanPress()) b->Click();
    return true;
}

void EventSystem::SceneUnloading(Runtime&, Scene& scene) {
    // Presses on buttons that are gone or in the unloading scene are dropped without PointerUp;
    // those in other scenes go on.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) {
                                      const Button* b = p.button.get();
                                      return !b || b->gameObject().scene() == &scene;
                                  }),
                   presses_.end());
}

}  // namespace st
