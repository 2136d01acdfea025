// The free world's stunt run, driven by the bot headless: off the ground's far end over the
// kicker jump and the hill, round the loop, along the half-pipe, through the water and the
// banked turn, and back along the road onto the ground it started from, with no respawn. The
// bot drives the player's car through the same inputs a player's controls write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"
#include "track/TrackBuilder.h"
#include "track/TrackCentreLine.h"
#include "track/TrackPath.h"
#include "vehicle/CarManager.h"
#include "vehicle/goalscript.h"

namespace st {
namespace {

class FreeRideRun : public test::TestWorld {
protected:
    void TearDown() override {
        TrackBot::forced() = false;
        Time::SetTimeScale(1);
        TestWorld::TearDown();
    }
    void Start() {
        PrefStore::SetInt(keys::Check, 1);
        PrefStore::SetInt(keys::Mode, 4);
        PrefStore::SetInt(keys::LevelsMode, 2);
        PrefStore::SetInt("FreeMode", 1);
        PrefStore::SetInt(keys::CurrentLevel, 1);
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        TrackBot::forced() = true;  // what `--bot` sets
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/freestunt.json", 3));
        rt->StepFrames(2);
    }
    // The span of the first piece of a kind (and rise sign, for ramps), or null.
    static const PieceSpan* SpanOf(const TrackPath& path, PieceKind kind, float riseSign = 0) {
        const auto& pieces = path.layout().pieces;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].kind == kind && pieces[i].rise * riseSign >= 0) return &path.span(static_cast<int>(i));
        return nullptr;
    }
};

TEST_F(FreeRideRun, TheBotDrivesTheStuntRunWithoutARespawnAndComesBackToTheGround) {
    Start();
    const TrackBuilder* builder = rt->FindObjectOfType<TrackBuilder>();
    ASSERT_TRUE(builder && builder->path());
    const TrackPath& path = *builder->path();
    const TrackLayout& layout = path.layout();
    const PieceSpan* loop = SpanOf(path, PieceKind::Loop);
    const PieceSpan* pipe = SpanOf(path, PieceKind::HalfPipe);
    const PieceSpan* hill = SpanOf(path, PieceKind::Ramp, 1);
    const PieceSpan* jump = SpanOf(path, PieceKind::Gap);
    ASSERT_TRUE(loop && pipe && hill && jump) << "the free world has a loop, a half-pipe, a hill ramp and a jump";
    const float groundHalf = layout.pieces[0].width > 0 ? layout.pieces[0].width / 2 : layout.width / 2;
    const float runStart = path.span(1).s0;  // the stunt run leaves the open ground here
    const float loopR = layout.pieces[static_cast<size_t>(path.frames()[loop->last].piece)].radius;
    const float wall = layout.pieces[static_cast<size_t>(path.frames()[pipe->last].piece)].wallHeight;
    const float pipeHalf = path.frames()[pipe->last].width / 2;
    const float loopBase = path.frames()[loop->first].position.y;
    const float pipeBase = path.frames()[pipe->first].position.y;
    const float hillBase = path.frames()[hill->first].position.y;

    LevelManager* lm = LevelManager::instance.get();
    CarManager* cm = CarManager::instance.get();
    TrackBot* bot = rt->FindObjectOfType<TrackBot>();
    ASSERT_TRUE(lm && cm && bot);

    const auto wall0 = std::chrono::steady_clock::now();
    float loopTop = -1e9f, loopTopUp = 1, hillTop = -1e9f, jumpTop = -1e9f;
    float pipeLow = 1e9f, pipeHigh = -1e9f, pipeSide = 0, pipeFurthest = -1;
    double onRun = -1, backOnGround = -1;
    bool pastTheEnd = false;
    const int64_t t0 = rt->clock().unscaledUs;
    auto now = [&] { return static_cast<double>(rt->clock().unscaledUs - t0) / 1e6; };
    double roundAgain = -1;  // along the line from the start once more, for the next round
    // The ball on the way: into its goal, and left on the ground beside the run (not pushed down it).
    GameObject* celebration = rt->Find("Level/LevelRoots/FreeStunt1/Track/Items/Goal/Celebration");
    const Transform* ball = nullptr;
    for (goalscript* g : rt->FindObjectsOfType<goalscript>())
        if (celebration && g->goalanimation.get() == celebration) ball = &g->transform();
    ASSERT_TRUE(celebration && ball) << "the free world's goal and its ball";
    bool scored = false;
    for (int f = 0; f < 240 * 60 && roundAgain < 0; ++f) {
        rt->Step();
        VehicleController* car = cm->activePlayerVehicle.get();
        if (!car) continue;
        const Transform& t = car->transform();
        const Vec3 p = t.position();
        const float s = bot->s;
        scored = scored || celebration->activeSelf();
        if (onRun < 0 && s >= runStart) onRun = now();
        if (s >= jump->s0 && s <= jump->s1) jumpTop = std::max(jumpTop, p.y - path.At(s).position.y);
        if (s >= hill->s0 && s <= hill->s1 + 20) hillTop = std::max(hillTop, p.y - hillBase);
        if (s > loop->s0 && s < loop->s1 && p.y - loopBase > loopTop) {
            loopTop = p.y - loopBase;
            loopTopUp = t.up().y;
        }
        if (s >= pipe->s0 && s <= pipe->s1) {
            const TrackFrame a = path.At(s);
            pipeLow = std::min(pipeLow, p.y - pipeBase);
            pipeHigh = std::max(pipeHigh, p.y - pipeBase);
            pipeSide = std::max(pipeSide, std::fabs(glm::dot(p - a.position, a.right())));
            pipeFurthest = std::max(pipeFurthest, s);
        }
        if (s >= path.length() - 5) pastTheEnd = true;
        // Back on the ground (run-up and first piece) after the whole road round: inside its edges, on it.
        const Vec3 g = glm::inverse(glm::angleAxis(glm::radians(path.frames()[0].heading()), Vec3(0, 1, 0))) *
                       (p - path.frames()[0].position);
        if (pastTheEnd && std::fabs(g.x) < groundHalf - 10 && g.z > 10 && g.z < runStart - 10 &&
            std::fabs(p.y - path.frames()[0].position.y) < 1.5f)
            if (backOnGround < 0) backOnGround = now();
        if (backOnGround >= 0 && bot->rounds > 0 && s < runStart && s > path.startS() &&
            glm::length(p - path.At(s).position) < 4 && glm::dot(t.forward(), path.At(s).forward) > 0.9f &&
            car->currentSpeed > 20)
            roundAgain = now();
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("[ bot      ] freeride run | back %-3s | respawns %d (bot %d) | run %5.1f s (game %5.1f s) | loop top %4.1f m "
                "(radius %.0f) | round again after %4.1f s | hill %4.1f m | jump %4.1f m over the line | half-pipe %4.1f..%4.1f m up, %4.1f m off the "
                "middle | wall %5.2f s\n",
                backOnGround >= 0 ? "yes" : "no", lm->failedCount, bot->respawns, backOnGround - onRun, now(), loopTop, loopR,
                roundAgain - backOnGround, hillTop, jumpTop, pipeLow, pipeHigh, pipeSide, wallSeconds);

    EXPECT_EQ(lm->failedCount, 0) << "the car fell into a failure volume";
    EXPECT_EQ(bot->respawns, 0) << "the car was put back on the road";
    EXPECT_GE(backOnGround, 0) << "never came back onto the ground (last at s " << bot->s << " of " << path.length() << ")";
    EXPECT_TRUE(pastTheEnd) << "came back without driving the road round to its end";
    EXPECT_GE(roundAgain, 0) << "did not pick the line up again at the start for another round";
    EXPECT_TRUE(scored) << "the ball never went into its goal";
    const Vec3 b = glm::inverse(glm::angleAxis(glm::radians(path.frames()[0].heading()), Vec3(0, 1, 0))) *
                   (ball->position() - path.frames()[0].position);
    EXPECT_TRUE(std::fabs(b.x) < groundHalf && b.z > 0 && b.z < runStart && std::fabs(b.y - 1) < 0.5f)
        << "the ball is not on the ground but at " << ball->position().x << ", " << ball->position().y << ", "
        << ball->position().z;
    // Over the top of the loop, upside down, not fallen off inside it.
    EXPECT_GT(loopTop, 2 * loopR - 2.5f);
    EXPECT_LT(loopTopUp, -0.8f);
    // Up the hill's top, over the jump in the air.
    EXPECT_GT(hillTop, layout.pieces[static_cast<size_t>(path.frames()[hill->last].piece)].rise - 1);
    EXPECT_GT(jumpTop, 1.0f);
    // Along the half-pipe from end to end, inside it: between its walls, under their tops.
    EXPECT_GE(pipeFurthest, pipe->s1 - 2);
    EXPECT_LT(pipeSide, pipeHalf + wall);
    EXPECT_LT(pipeHigh, wall);
    EXPECT_LT(pipeLow, 1.5f);
}

}  // namespace
}  // namespace st
