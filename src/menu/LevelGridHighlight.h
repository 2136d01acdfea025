#pragma once
#include <string>
#include <vector>

#include "level/GhostFile.h"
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
// `BestTime` text: each time the screen opens it shows the level's best clear time, from the
// best runs kept beside the profile (GhostCar::KeptRuns), or nothing for a level not cleared.
//
// Scene fields: grids, tabs, modes, highlight (the rim colour).
class LevelGridHighlight final : public Component {
public:
    std::vector<Ref<GameObject>> grids;
    std::vector<Ref<Image>> tabs;
    std::vector<int> modes;
    Color highlight{1, 0.85f, 0.2f, 1};

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    int shownGrid() const { return shown_; }
    int selectedLevel() const { return selected_; }

private:
    void Select(int grid, int level);
    void Refresh();
    void FillBestTimes(int grid, const GhostFile::Runs& runs);
    int shown_ = -1;
    int selected_ = 0;
    bool listening_ = false;
    std::string reported_;  // the ghost file's problem last reported, said once
};

}  // namespace st
