/*
 * Builds house ads out of UI objects under one shared canvas and keeps a table from ad id to the
 * HouseAdView on each. The presenter only lays out the ad and stores the callbacks on the view;
 * the view then does the timing, pays, closes and destroys its object by itself. The table
 * therefore holds references that can go null, and Find drops an entry whose object has gone.
 * Without a runtime there is no canvas and no ad is built.
 */
#include "platform/ads/HouseAdPresenter.h"

#include <glm/glm.hpp>

#include "platform/ads/HouseAdView.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace st {
namespace {
// Above every canvas of the game, the ad manager's cover included.
constexpr int kSortOrder = 32000;
constexpr Color kBackdrop{0.05f, 0.06f, 0.10f, 1.0f};
constexpr Color kStrip{0.09f, 0.11f, 0.18f, 0.95f};
constexpr Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};

// Anchors are fractions of the parent, and size is added to the span between them: with anchors
// {0, 0} and {1, 1}, a size of {0, 0} fills the parent exactly.
GameObject* Element(GameObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 pivot, glm::vec2 size, glm::vec2 position = {0, 0}) {
    GameObject* go = parent.scene()->CreateObject(name, &parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return go;
}

void Fill(GameObject& go, const Color& color) { go.AddComponent<Image>()->color = color; }

Text* Label(GameObject& parent, const std::string& name, const std::string& text, int size, const Color& color,
            glm::vec2 anchorMin = {0, 0}, glm::vec2 anchorMax = {1, 1}) {
    GameObject* go = Element(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->SetFontSize(size);
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // The text lets pointers through, so a click on the X reaches the Close button beneath it.
    t->raycastTarget = false;
    return t;
}

// Screen pixels of an ad size in the canvas's reference pixels.
glm::vec2 ReferenceSize(const GameObject& root, const AdSize& size) {
    // At a scale factor of 2, a 300 x 250 ad becomes 150 x 125 reference pixels. A missing canvas
    // or a zero factor counts as 1, which avoids a division by zero.
    const Canvas* c = root.GetComponent<Canvas>();
    const float s = c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
    return {static_cast<float>(size.width) / s, static_cast<float>(size.height) / s};
}
}  // namespace

GameObject* HouseAdPresenter::Root() {
    // Built on first use, and again if the earlier root has been destroyed.
    if (GameObject* r = root_.get()) return r;
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    GameObject* r = rt->persistentScene().CreateObject("HouseAds");
    r->AddComponent<Canvas>()->sortOrder = kSortOrder;
    root_ = r;
    return r;
}

HouseAdView* HouseAdPresenter::Make(uint64_t id, GameObject& go, const std::string& kind, const std::string& unitId) {
    auto* view = go.AddComponent<HouseAdView>();
    view->kind = kind;
    view->unitId = unitId;
    view->adId = static_cast<int>(id);
    views_[id] = view;
    return view;
}

HouseAdView* HouseAdPresenter::Find(uint64_t id) {
    auto it = views_.find(id);
    if (it == views_.end()) return nullptr;
    HouseAdView* v = it->second.get();
    // An ad that closed by itself leaves its entry behind; it is dropped here, so callers see null
    // for an ad that is gone.
    if (!v || v->gameObject().destroyed()) {
        views_.erase(it);
        return nullptr;
    }
    return v;
}

void HouseAdPresenter::AddBanner(uint64_t id, const std::string& unitId, const AdSize& size, AdPosition position) {
    GameObject* root = Root();
    if (!root) return;
    // Only the height matters to a bottom banner, whose width comes from the anchors; the
    // rectangle uses both.
    const glm::vec2 ref = ReferenceSize(*root, size);
    GameObject* go = nullptr;
    if (position == AdPosition::Bottom) {
        // Full width along the bottom edge.
        go = Element(*root, "Banner-" + std::to_string(id), {0, 0}, {1, 0}, {0.5f, 0}, {0, ref.y});
        Fill(*go, kStrip);
        Label(*go, "Label", "STUNT TRACKS  -  new stunts every week", static_cast<int>(ref.y * 0.4f), Color::White());
    } else {
        go = Element(*root, "Rectangle-" + std::to_string(id), {1, 1}, {1, 1}, {1, 1}, ref);
        Fill(*go, kStrip);
        Label(*go, "Label", "Garage sale!\nNew cars waiting", static_cast<int>(ref.y * 0.14f), kAccent);
    }
    Make(id, *go, position == AdPosition::Bottom ? "banner" : "rectangle", unitId);
    // Starts hidden; SetBannerVisible brings it up.
    go->SetActive(false);
}

void HouseAdPresenter::SetBannerVisible(uint64_t id, bool visible) {
    if (HouseAdView* v = Find(id)) v->gameObject().SetActive(visible);
}

void HouseAdPresenter::RemoveBanner(uint64_t id) { Dismiss(id); }

void HouseAdPresenter::ShowInterstitial(uint64_t id, const std::string& unitId, std::function<void()> closed) {
    GameObject* root = Root();
    if (!root) return;
    // Full screen; its backdrop takes every pointer, so the game below gets none.
    GameObject* go = Element(*root, "Interstitial", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Fill(*go, kBackdrop);
    Label(*go, "Title", "STUNT TRACKS", 120, kAccent, {0, 0.45f}, {1, 0.75f});
    Label(*go, "Subtitle", "Ramps, loops and hammers. Can you clear them all?", 40, Color::White(), {0, 0.3f},
          {1, 0.45f});
    HouseAdView* view = Make(id, *go, "interstitial", unitId);

    GameObject* close = Element(*go, "Close", {1, 1}, {1, 1}, {1, 1}, {120, 120}, {-30, -30});
    Fill(*close, Color{0.85f, 0.2f, 0.2f, 1});
    Label(*close, "Label", "X", 72, Color::White());
    // The listener holds a Ref, not a raw pointer, so a click that comes after the view is gone
    // does nothing.
    close->AddComponent<Button>()->AddListener([v = Ref<HouseAdView>(view)] {
        if (HouseAdView* hv = v.get()) hv->Close();
    });
    close->SetActive(false);  // offered after a while
    // HouseAdView::Update switches this object on once the ad may be closed.
    view->closeButton = close;
    view->onClosed = std::move(closed);
}

void HouseAdPresenter::ShowRewarded(uint64_t id, const std::string& unitId, std::function<void()> earned,
                                    std::function<void()> closed) {
    GameObject* root = Root();
    if (!root) return;
    GameObject* go = Element(*root, "Rewarded", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Fill(*go, kBackdrop);
    Label(*go, "Title", "Your reward is on its way", 72, Color::White(), {0, 0.6f}, {1, 0.8f});
    const int seconds = static_cast<int>(HouseAdView::kRewardedLengthUs / 1'000'000);
    Text* count = Label(*go, "Countdown", std::to_string(seconds), 200, kAccent, {0, 0.25f}, {1, 0.6f});
    HouseAdView* view = Make(id, *go, "rewarded", unitId);
    view->countdown = &count->gameObject();
    // The label already reads 5, so with the same value here the view first calls onCountdown when
    // the count drops below 5.
    view->secondsLeft = seconds;
    view->onCountdown = [label = Ref<Text>(count)](int left) {
        if (Text* t = label.get()) t->text = std::to_string(left);
    };
    view->onEarned = std::move(earned);
    view->onClosed = std::move(closed);
}

void HouseAdPresenter::Dismiss(uint64_t id) {
    // The view clears its callbacks before it goes, so neither closed nor earned is called. An
    // unknown id does nothing.
    if (HouseAdView* v = Find(id)) v->Dismiss();
    views_.erase(id);
}

}  // namespace st
