// The race against the opponent as the player meets it: the race scene loaded from its file,
// the search screen, the course laid on the road, the player's car driven by the centre-line
// bot through the game's own inputs, and what the panels and badges then show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/motion/WaypointMover.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/CarSilhouette.h"
#include "platform/ui/Text.h"
#include "race/Firstcarpositionscript.h"
#include "race/RaceResult.h"
#include "race/playerpositiononracefirst.h"
#include "shell/PrefKeys.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"
#include "track/TrackCentreLine.h"
#include "track/TrafficController.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

class RaceScene : public test::TestWorld {
protected:
    void TearDown() override {
        TrackBot::forced() = false;
        Time::SetTimeScale(1);
        TestWorld::TearDown();
    }
    // Loads race level `level` with the bot driving (or not) at `pace`.
    void Load(int level, bool drive, float pace = 1) {
        TrackBot::forced() = drive;
        PrefStore::SetInt("Check", 1);
        PrefStore::SetInt(keys::Mode, 3);
        PrefStore::SetInt(keys::LevelsMode, 3);
        PrefStore::SetInt(keys::MultiplayerCurrentLevel, level);
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/race.json", 4));
        rt->StepFrames(2);
        root = "Level/LevelRoots/Race" + std::to_string(level);
        lm = LevelManager::instance.get();
        ASSERT_TRUE(lm);
        ASSERT_TRUE(rt->Find(root + "/Race")) << "the course was not laid";
        if (auto* bot = rt->FindObjectOfType<TrackBot>()) bot->pace = pace;
    }
    GameObject* Find(const std::string& path) const { return rt->Find(path); }
    bool Shown(const std::string& path) const {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        GameObject* g = Find(path);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
    // Steps until `done` (true) or `seconds` of play have gone (false); a prize panel on the
    // way is closed with its cross, as a player racing on would.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames; ++f) {
            rt->Step();
            if (each) each();
            if (done()) return true;
            if (Time::timeScale() == 0)
                if (GameObject* cross = Find(root + "/PrizeCanvas/NewCarPanel/Cross"); cross && cross->activeInHierarchy()) {
                    std::string why;
                    EXPECT_TRUE(AutomationHooks::click()(*cross, why)) << why;
                }
        }
        return false;
    }
    std::string root;
    LevelManager* lm = nullptr;
};

TEST_F(RaceScene, TheSearchScreenPlaysItsOwnSoundAndMusicUntilTheCountdown) {
    Load(1, false);
    const std::string screen = "Canvas/RaceStart/Searching";
    const struct {
        const char* object;
        const char* clip;
        AudioBus bus;  // whose volume setting it follows
    } voices[] = {{"Sound", "search_scan", AudioBus::Effects}, {"Music", "opponent_search", AudioBus::Music}};
    for (const auto& v : voices) {
        SCOPED_TRACE(v.object);
        GameObject* g = Find(screen + "/" + v.object);
        ASSERT_TRUE(g);
        auto* src = g->GetComponent<AudioSource>();
        ASSERT_TRUE(src && src->clip);
        EXPECT_EQ(src->clip->Name(), v.clip);
        EXPECT_EQ(src->bus(), v.bus);
        EXPECT_TRUE(src->isPlaying());
    }
    ASSERT_TRUE(RunUntil([&] { return !Shown(screen); }, 10));
    EXPECT_NEAR(Time::time(), 8.5f, 0.05f);
    EXPECT_TRUE(Shown("Canvas/StartCountDownPanel"));
    EXPECT_FALSE(Find(screen + "/Sound")->activeSelf());
    EXPECT_FALSE(Find(screen + "/Music")->activeSelf());
}

TEST_F(RaceScene, TheSearchCardsDrawEachCarFromItsOwnBodyStyle) {
    Load(1, false);
    const std::string screen = "Canvas/RaceStart/Searching/";
    std::vector<std::string> styles;
    for (int i = 0; i <= 7; ++i) {
        const std::string card = i == 0 ? "You" : "Opponent" + std::to_string(i);
        SCOPED_TRACE(card);
        GameObject* car = Find(screen + card + "/Car");
        ASSERT_TRUE(car);
        const auto* pic = car->GetComponent<CarSilhouette>();
        ASSERT_TRUE(pic);
        EXPECT_FALSE(pic->vertices().empty());
        if (i > 0) styles.push_back(pic->style);
    }
    std::sort(styles.begin(), styles.end());
    EXPECT_EQ(std::unique(styles.begin(), styles.end()), styles.end()) << "seven opponents, seven bodies";
    EXPECT_FALSE(Log::Contains("CarSilhouette"));
    // The card the search settles on still shows its car.
    ASSERT_TRUE(RunUntil([&] { return Shown(screen + "V"); }, 6));
    int shown = 0;
    for (int i = 1; i <= 7; ++i) shown += Shown(screen + "Opponent" + std::to_string(i) + "/Car");
    EXPECT_EQ(shown, 1);
}

// Every race level with traffic: each car stays parked in its slow zone through the search and
// the countdown (nobody has come by yet).
TEST_F(RaceScene, TrafficCarsWaitInTheirSlowZonesUntilThePlayerComes) {
    for (int level : {2, 4, 6, 8, 10}) {
        SCOPED_TRACE("race level " + std::to_string(level));
        Load(level, false);
        GameObject* traffic = Find(root + "/Race/Traffic");
        ASSERT_TRUE(traffic && traffic->transform().childCount() > 0);
        std::vector<std::pair<TrafficController*, Vec3>> cars;
        for (size_t i = 0; i < traffic->transform().childCount(); ++i)
            if (auto* tc = traffic->transform().GetChild(i)->gameObject().GetComponent<TrafficController>())
                cars.emplace_back(tc, tc->transform().position());
        ASSERT_FALSE(cars.empty());
        rt->StepSeconds(12);
        for (auto& [tc, at] : cars) {
            SCOPED_TRACE(tc->gameObject().name);
            EXPECT_LT(glm::distance(tc->transform().position(), at), 0.05f);
            EXPECT_EQ(tc->currentSpeed, 0);
        }
    }
}

// What the player meets of a traffic car: parked until the race starts, it rolls up the road
// into its second slow zone and waits there, pulls out as the player comes (the back
// trigger), and the racers catch it up and pass it.
TEST_F(RaceScene, ATrafficCarWaitsUpTheRoadAndPullsOutAsThePlayerComes) {
    Load(2, true);
    GameObject* car = Find(root + "/Race/Traffic/Traffic0");
    GameObject* start = Find(root + "/Race/StartLine");
    GameObject* back = Find(root + "/Race/Traffic/Traffic0Back");
    GameObject* stop = Find(root + "/Race/Traffic/Traffic0Stop");
    ASSERT_TRUE(car && start && back && stop);
    auto* tc = car->GetComponent<TrafficController>();
    const Vec3 parked = car->transform().position();
    ASSERT_TRUE(RunUntil([&] { return !start->activeSelf(); }, 30)) << "the player never crossed the start line";
    EXPECT_LT(glm::distance(car->transform().position(), parked), 0.05f) << "parked until then";
    rt->StepSeconds(8);
    EXPECT_LT(glm::distance(car->transform().position(), stop->transform().position()), 8.0f) << "waiting in its stop";
    EXPECT_EQ(tc->currentSpeed, 0);
    ASSERT_TRUE(back->activeSelf()) << "the player is there already";
    const Vec3 waited = car->transform().position();
    ASSERT_TRUE(RunUntil([&] { return !back->activeSelf(); }, 30)) << "the player never passed the back trigger";
    EXPECT_LT(glm::distance(car->transform().position(), waited), 0.05f);
    GameObject* player = &CarManager::instance->activePlayerVehicle->gameObject();
    float closest = 1e9f;
    ASSERT_TRUE(RunUntil([&] { return lm->levelCleared; }, 60, [&] {
        closest = std::min(closest, glm::distance(player->transform().position(), car->transform().position()));
    })) << "the race was not won";
    EXPECT_GT(glm::distance(car->transform().position(), waited), 50.0f) << "it pulled out";
    // Passed: the player finished with the car still on its way to the waypoints past the line.
    TrackBot* bot = rt->FindObjectOfType<TrackBot>();
    ASSERT_TRUE(bot && bot->line());
    const float carS = bot->line()->Nearest(car->transform().position());
    EXPECT_LT(carS, bot->s - 20) << "the player passed it";
    EXPECT_LT(closest, 12.0f) << "alongside it on the way";
}

struct ResultCase {
    const char* name;
    float pace;  // the bot's share of its speed: full pace wins, 80 % loses
    bool playerWins;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class RaceResultPanel : public RaceScene, public ::testing::WithParamInterface<ResultCase> {};

// The panel the race ends on says who won, with both times (the winner's first), in place of
// the panel's own title; the badge of the player's car follows the badge markers passed.
TEST_P(RaceResultPanel, SaysWhoWonAndInWhatTimes) {
    const ResultCase& c = GetParam();
    Load(1, true, c.pace);
    const std::string panel = c.playerWins ? "Canvas/LevelClearPanel/Content" : "Canvas/LevelFailedPanel";
    // Each marker passed (it hides itself as it fires) must show its own number: the flashing
    // indicator for the Markers chain, the player's car badge for the Badges chain.
    const int car = CarManager::instance ? CarManager::instance->currentCar : 1;
    GameObject* badgeRow = Find("Canvas/RacePosition/Badges");
    ASSERT_TRUE(badgeRow && car >= 1 && static_cast<size_t>(car) <= badgeRow->transform().childCount());
    const std::string badge = badgeRow->path() + "/" + badgeRow->transform().GetChild(static_cast<size_t>(car - 1))->gameObject().name;
    struct Chain {
        std::string group, one, two;
        std::vector<GameObject*> markers;
        std::vector<bool> armed;
        std::string placed, shown;
    };
    std::vector<Chain> chains(2);
    chains[0].group = root + "/Race/Markers", chains[0].one = "Canvas/RacePosition/One", chains[0].two = "Canvas/RacePosition/Two";
    chains[1].group = root + "/Race/Badges", chains[1].one = badge + "/One", chains[1].two = badge + "/Two";
    for (Chain& ch : chains) {
        GameObject* g = Find(ch.group);
        ASSERT_TRUE(g && g->transform().childCount() >= 2) << ch.group;
        for (size_t i = 0; i < g->transform().childCount(); ++i) {
            GameObject& m = g->transform().GetChild(i)->gameObject();
            ch.markers.push_back(&m);
            ch.armed.push_back(m.activeSelf());
            const bool first = m.GetComponent<playerpositiononracefirst>() || m.GetComponent<Firstcarpositionscript>();
            ch.placed += first ? '1' : '2';
        }
    }
    // Before the failure panel, the failure animation says it too instead of "CRASHED!".
    const std::string failing = "Canvas/LevelFailedAnimation";
    bool failingSaidIt = false, failingShown = false;
    const auto watch = [&] {
        if (Shown(failing)) {
            failingShown = true;
            failingSaidIt = Shown(failing + "/RaceResult") && !Shown(failing + "/Title") &&
                            TextOf(failing + "/RaceResult/Winner") == "OPPONENT WINS";
        }
        for (Chain& ch : chains)
            for (size_t i = 0; i < ch.markers.size(); ++i) {
                const bool on = ch.markers[i]->activeSelf();
                if (ch.armed[i] && !on) ch.shown += Shown(ch.one) ? (Shown(ch.two) ? '?' : '1') : Shown(ch.two) ? '2' : '-';
                ch.armed[i] = on;
            }
    };
    ASSERT_TRUE(RunUntil([&] { return Shown(panel); }, 120, watch)) << "no result panel";
    for (const Chain& ch : chains) EXPECT_EQ(ch.shown, ch.placed) << ch.group << ": every marker passed, each showing its number";
    for (size_t i = 1; i < chains[1].placed.size(); ++i)
        EXPECT_NE(chains[1].placed[i], chains[1].placed[i - 1]) << "badge markers take turns: " << chains[1].placed;
    EXPECT_EQ(failingShown, !c.playerWins);
    EXPECT_EQ(failingSaidIt, !c.playerWins);
    RaceResult* result = Find(root + "/Race/FinishLine")->GetComponent<RaceResult>();
    ASSERT_TRUE(result && result->decided());
    EXPECT_EQ(result->playerWon(), c.playerWins);
    EXPECT_TRUE(Shown(panel + "/RaceResult"));
    EXPECT_FALSE(Shown(panel + "/Title"));
    EXPECT_FALSE(Shown("Canvas/RacePosition"));
    if (c.playerWins) {
        EXPECT_TRUE(Shown(panel + "/NextButton")) << "on to race 2";
    }
    EXPECT_EQ(TextOf(panel + "/RaceResult/Winner"), c.playerWins ? "YOU WIN!" : "OPPONENT WINS");
    const std::string times = TextOf(panel + "/RaceResult/Times");
    const auto you = times.find("YOU "), them = times.find("OPPONENT ");
    ASSERT_NE(you, std::string::npos) << times;
    ASSERT_NE(them, std::string::npos) << times;
    EXPECT_EQ(you < them, c.playerWins) << "the winner's time comes first: " << times;
    EXPECT_GT(result->playerTime(), 20);
    if (!c.playerWins) {
        EXPECT_LT(result->opponentTime(), result->playerTime());
    }
}

INSTANTIATE_TEST_SUITE_P(Race, RaceResultPanel,
                         ::testing::Values(ResultCase{"PlayerFirst", 1.0f, true}, ResultCase{"OpponentFirst", 0.8f, false}),
                         [](const ::testing::TestParamInfo<ResultCase>& i) { return test::CaseName(i.param.name); });

}  // namespace
}  // namespace st
