/*
 * Marks the active tab and the selected level button on a level screen and writes best times on
 * the buttons. The lists of grids, tabs and modes are matched by index. Start connects the buttons
 * to Select; OnEnable fills in the times and resets shown_, which makes LateUpdate load the stored
 * level of the grid in view. Both Select and LateUpdate set shown_ and selected_ and then call
 * Refresh, which repaints everything from those two values.
 */
#include "menu/LevelGridHighlight.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/GhostCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ModeRules.h"

namespace st {
namespace {
constexpr float kSelectedRim = 8;   // reference pixels
constexpr float kTabRim = 6;
constexpr float kIdleTabDim = 0.6f;  // an inactive tab is drawn this bright
}  // namespace

ST_COMPONENT(LevelGridHighlight) {
    t.Field("grids", &LevelGridHighlight::grids);
    t.Field("tabs", &LevelGridHighlight::tabs);
    t.Field("modes", &LevelGridHighlight::modes);
    t.Field("highlight", &LevelGridHighlight::highlight);
}

void LevelGridHighlight::Start() {
    // Keeps a second call from adding each listener twice.
    if (listening_) return;
    listening_ = true;
    // Level buttons are the grid's children named Level<n>.
    for (size_t g = 0; g < grids.size(); ++g) {
        GameObject* grid = grids[g].get();
        if (!grid) continue;
        for (Transform* ch : grid->transform().children()) {
            GameObject& b = ch->gameObject();
            Button* button = b.GetComponent<Button>();
            // rfind at position 0 matches only at the start of the name. Skipping those five
            // letters, Level12 gives 12; a name without digits after them gives 0.
            if (!button || b.name.rfind("Level", 0) != 0) continue;
            const int n = std::atoi(b.name.c_str() + 5);
            // Grid index and number are captured by value, since the loop has moved on by the time
            // of a click.
            button->AddListener([this, g, n] { Select(static_cast<int>(g), n); });
        }
    }
    Refresh();
}

void LevelGridHighlight::OnEnable() {
    shown_ = -1;  // the next LateUpdate looks again
    // Read afresh each time: a level may have been cleared since the screen last showed.
    std::string problem;
    const GhostFile::Runs runs = GhostCar::KeptRuns(problem);
    // A problem that stays the same is announced once, not at each opening; it is announced again
    // if it changes, or returns after a clean read.
    if (!problem.empty() && problem != reported_) Log::Alert(Log::Level::Warning, problem);
    reported_ = problem;
    for (size_t g = 0; g < grids.size(); ++g) FillBestTimes(static_cast<int>(g), runs);
}

void LevelGridHighlight::Select(int grid, int level) {
    // With the pressed grid recorded as shown, LateUpdate sees no change of grid and does not load
    // the stored level over this choice.
    shown_ = grid;
    selected_ = level;
    Refresh();
}

void LevelGridHighlight::LateUpdate() {
    // Which grid shows changes only by the tabs' clicks; look for it without allocating.
    int now = -1;
    // The first active grid in list order counts; -1 means none is active.
    for (size_t g = 0; g < grids.size(); ++g)
        if (const GameObject* grid = grids[g].get(); grid && grid->activeSelf()) {
            now = static_cast<int>(g);
            break;
        }
    // After OnEnable has set shown_ to -1, an active grid 0 differs from it and is loaded; on
    // later frames the numbers agree and the work ends here.
    if (now == shown_) return;
    shown_ = now;
    // Stays 0 if the grid has no mode entry, its mode has no rules, or the rules name no level
    // key.
    selected_ = 0;
    if (now >= 0 && static_cast<size_t>(now) < modes.size())
        if (const ModeRules* r = RulesFor(modes[static_cast<size_t>(now)]); r && !r->levelKey.empty())
            selected_ = PrefStore::GetInt(r->levelKey, r->levelKeyDefault);
    Refresh();
}

void LevelGridHighlight::Refresh() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        Image* tab = tabs[i].get();
        if (!tab) continue;
        // Tab i belongs to grid i.
        const bool on = static_cast<int>(i) == shown_;
        tab->borderWidth = on ? kTabRim : 0;
        tab->borderColor = highlight;
        tab->gradient = on ? 0.5f : 0.2f;
        if (Text* label = tab->gameObject().GetComponentInChildren<Text>()) label->SetAlpha(on ? 1 : kIdleTabDim);
    }
    for (size_t g = 0; g < grids.size(); ++g) {
        GameObject* grid = grids[g].get();
        if (!grid) continue;
        for (Transform* ch : grid->transform().children()) {
            GameObject& b = ch->gameObject();
            Image* img = b.GetComponent<Image>();
            if (!img || b.name.rfind("Level", 0) != 0) continue;
            // The number alone is not enough, because two grids may both have a Level2.
            const bool on = static_cast<int>(g) == shown_ && std::atoi(b.name.c_str() + 5) == selected_;
            // The plain rim is written as well, which is how the previously selected button loses
            // its highlight.
            img->borderWidth = on ? kSelectedRim : 3;
            img->borderColor = on ? highlight : Color(1, 1, 1, 0.22f);
        }
    }
}

void LevelGridHighlight::FillBestTimes(int g, const GhostFile::Runs& runs) {
    GameObject* grid = static_cast<size_t>(g) < grids.size() ? grids[static_cast<size_t>(g)].get() : nullptr;
    // A grid without a matching mode entry keeps whatever its labels say.
    if (!grid || static_cast<size_t>(g) >= modes.size()) return;
    // Runs are kept by the mode's level key and the level's number ("CurrentLevel/2").
    const ModeRules* rules = RulesFor(modes[static_cast<size_t>(g)]);
    const std::string prefix = rules && !rules->levelKey.empty() ? std::string(rules->levelKey) + "/" : "";
    for (Transform* ch : grid->transform().children()) {
        GameObject& b = ch->gameObject();
        if (b.name.rfind("Level", 0) != 0) continue;
        const Transform* slot = b.transform().Find("BestTime");
        Text* t = slot ? slot->gameObject().GetComponent<Text>() : nullptr;
        if (!t) continue;
        // Without a level key there is nothing to look up, so the button is treated as having no
        // run.
        const auto run = prefix.empty() ? runs.end() : runs.find(prefix + std::to_string(std::atoi(b.name.c_str() + 5)));
        const float secs = run != runs.end() ? run->second.time : -1.0f;
        // A missing run arrives as -1. The negated comparison also catches NaN, and isfinite
        // rejects infinity, so neither reaches the rounding below.
        if (!(secs >= 0) || !std::isfinite(secs)) {
            t->text.clear();
            continue;
        }
        // Rounding to whole tenths first makes the carry come out right. 83.46 s becomes 835
        // tenths: 835 / 600 = 1, 83 % 60 = 23 and 835 % 10 = 5, shown as 1:23.5. 59.96 s becomes
        // 600 tenths and shows 1:00.0, not 0:60.0.
        const int tenths = static_cast<int>(std::lround(secs * 10));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
        t->text = buf;
    }
}

}  // namespace st
