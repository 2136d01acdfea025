// The level set as shipped: every layout reads, no road runs into another stretch of itself,
// levels with jumps or hazards have checkpoints, and between them they use every piece.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/data/Assets.h"
#include "platform/data/SceneBuilder.h"
#include "track/TrackLayout.h"
#include "track/TrackPath.h"

namespace st {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> LayoutFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(Assets::Root() + "/levels"))
        if (e.path().extension() == ".json") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TrackLayout Read(const std::string& name) {
    std::ifstream in(Assets::Root() + "/levels/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return TrackLayout::Parse(SceneBuilder::ParseText(ss.str(), name), name);
}

TEST(LevelSet, HoldsFifteenLevelsTwelveDifficultTenRacesAndTheFreeRide) {
    int levels = 0, difficult = 0, races = 0, free = 0;
    for (const std::string& f : LayoutFiles()) {
        levels += f.rfind("level", 0) == 0;
        difficult += f.rfind("difficult", 0) == 0;
        races += f.rfind("race", 0) == 0;
        free += f == "freestunt.json";
    }
    EXPECT_EQ(levels, 15);
    EXPECT_EQ(difficult, 12);
    EXPECT_EQ(races, 10);
    EXPECT_EQ(free, 1);
}

TEST(LevelSet, EveryLayoutReadsAndNoRoadRunsIntoItself) {
    std::set<PieceKind> used;
    for (const std::string& f : LayoutFiles()) {
        SCOPED_TRACE(f);
        TrackLayout l;
        ASSERT_NO_THROW(l = Read(f));
        TrackPath path(l);
        bool risky = false;
        int checkpoints = 0;
        for (const TrackPiece& p : l.pieces) {
            used.insert(p.kind);
            risky = risky || p.kind == PieceKind::Gap || p.kind == PieceKind::Hammer || p.kind == PieceKind::Bridge ||
                    p.kind == PieceKind::Loop || p.kind == PieceKind::Planks;
        }
        for (const TrackItem& it : l.items) checkpoints += it.kind == ItemKind::CheckPoint;
        if (risky && f != "freestunt.json" && f.rfind("race", 0) != 0) {
            EXPECT_GT(checkpoints, 0) << "a level with a jump or hazard needs a checkpoint";
        }
        // Two stretches far apart along the road must not meet: beside each other at the same
        // height they would be one road (a loop's own entry and exit run side by side on purpose).
        auto nearLoop = [&](float s) {
            for (size_t i = 0; i < l.pieces.size(); ++i)
                if (l.pieces[i].kind == PieceKind::Loop && s > path.span(int(i)).s0 - 45 && s < path.span(int(i)).s1 + 45)
                    return true;
            return false;
        };
        // (The free ride's one wide ground is all one road anyway.)
        for (float a = 0; f != "freestunt.json" && a < path.length(); a += 4) {
            const TrackFrame fa = path.At(a);
            if (nearLoop(a) || path.InGap(a)) continue;
            for (float b = a + 80; b < path.length(); b += 4) {
                const TrackFrame fb = path.At(b);
                if (nearLoop(b) || path.InGap(b)) continue;
                const Vec3 d = fb.position - fa.position;
                if (std::fabs(d.y) < 4 && std::hypot(d.x, d.z) < (fa.width + fb.width) * 0.75f + 2) {
                    ADD_FAILURE() << "the road at " << a << " m meets itself again at " << b << " m";
                    b = path.length();
                    a += 40;
                }
            }
        }
    }
    // Between them the levels use every piece of the kit.
    for (PieceKind k : {PieceKind::Straight, PieceKind::Ramp, PieceKind::Kicker, PieceKind::Gap, PieceKind::Landing,
                        PieceKind::Curve, PieceKind::Bank, PieceKind::HalfPipe, PieceKind::Tube, PieceKind::Loop,
                        PieceKind::Moving, PieceKind::Tilting, PieceKind::Hammer, PieceKind::Bridge, PieceKind::Water,
                        PieceKind::Planks})
        EXPECT_TRUE(used.count(k)) << TrackLayout::KindName(k) << " is used by no level";
}

}  // namespace
}  // namespace st
