#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Color.h"

namespace st {

class GameObject;
class Image;
class Text;

// Marks on the level screen what the player has picked: the tab of the mode whose grid is
// shown, and the chosen level in that grid (from the mode's level key, then each press of a
// level button). Grids, tabs and modes go in the same order: grids[i] is the grid of modes[i]
// (1 levels, 2 difficult, 3 race) and tabs[i] its tab. Each level button may hold a
// `BestTime` text, filled with the level's best time once one is kept (bestTimeOf).
//
// Scene fields: grids, tabs, modes, highlight (the rim colour).
class LevelGridHighlight final : public Component {
public:
    std::vector<Ref<GameObject>> grids;
    std::vector<Ref<Image>> tabs;
    std::vector<int> modes;
    Color highlight{1, 0.85f, 0.2f, 1};

    // Where best times come from: (mode, level) -> seconds, or a negative number for none.
    // Unset: no best times shown.
    static float (*bestTimeOf)(int mode, int level);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    int shownGrid() const { return shown_; }
    int selectedLevel() const { return selected_; }

private:
    void Select(int grid, int level);
    void Refresh();
    void FillBestTimes(int grid);
    int shown_ = -1;
    int selected_ = 0;
    bool listening_ = false;
};

}  // namespace st
