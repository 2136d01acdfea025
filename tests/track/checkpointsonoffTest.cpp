#include "track/checkpointsonoff.h"

#include "TrackWorld.h"

namespace st {
namespace {

class GateChain : public test::TrackWorld {
protected:
    struct Gate {
        checkpointsonoff* c;
        GameObject *red1, *red2, *green1, *green2;
        GameObject& obj() const { return c->gameObject(); }
    };
    std::vector<Gate> gates;

    // `count` gates 30 m apart from z = 15 on, as the scene lays them out: red lights on,
    // green off, only the first gate shown. `numbers` overrides each gate's "no".
    void Chain(int count, std::vector<int> numbers = {}) {
        std::vector<Ref<GameObject>> all;
        for (int i = 0; i < count; ++i) {
            GameObject* g = Volume("Gate" + std::to_string(i), Vec3(0, 2, 15.0f + 30.0f * i));
            auto* c = g->AddComponent<checkpointsonoff>();
            c->no = numbers.empty() ? i : numbers[static_cast<size_t>(i)];
            Gate gate{c, Make("Red1", g), Make("Red2", g), Make("Green1", g), Make("Green2", g)};
            c->red1 = gate.red1;
            c->red2 = gate.red2;
            c->green1 = gate.green1;
            c->green2 = gate.green2;
            gate.green1->SetActive(false);
            gate.green2->SetActive(false);
            gates.push_back(gate);
            all.push_back(g);
        }
        for (auto& g : gates) g.c->checkpoints = all;
        for (size_t i = 1; i < gates.size(); ++i) gates[i].obj().SetActive(false);
        rt->Step();
    }
    static bool Green(const Gate& g) {
        return !g.red1->activeSelf() && !g.red2->activeSelf() && g.green1->activeSelf() && g.green2->activeSelf();
    }
    // Drives until the first of the car's colliders has left gate `i` (its front wheels), then
    // stops the car there.
    void PassGate(size_t i) {
        ASSERT_TRUE(DriveUntil(12, [&] { return gates[i].c->IsInvoking("offthecollectedone"); }));
        body->SetVelocity(Vec3(0));
    }
};

TEST_F(GateChain, EachGateTurnsGreenShowsTheNextAndHidesTwoSecondsLater) {
    Build();
    Chain(3);
    ASSERT_TRUE(DriveUntil(12, [&] { return Green(gates[0]); }));
    EXPECT_FALSE(gates[1].obj().activeSelf());  // shown only once the car is out of gate 0

    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE(i);
        PassGate(i);
        EXPECT_TRUE(Green(gates[i]));
        if (i + 1 < gates.size()) {
            EXPECT_TRUE(gates[i + 1].obj().activeSelf());
            EXPECT_FALSE(Green(gates[i + 1]));
        }
        rt->StepSeconds(1.9f);
        EXPECT_TRUE(gates[i].obj().activeSelf());
        rt->StepSeconds(0.2f);
        EXPECT_FALSE(gates[i].obj().activeSelf());
    }
    EXPECT_FALSE(Log::Contains("checkpointsonoff"));  // the last gate has no next one, and that is fine
}

TEST_F(GateChain, AGateNumberOutsideItsChainIsLoggedOnceAndTheGateStillHides) {
    const struct {
        int no;
        bool logged;
    } cases[] = {{1, false}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        rt->NewScene("gates");
        gates.clear();
        Log::ClearMemory();
        Build();
        Chain(2, {c.no, 1});
        PassGate(0);
        rt->StepSeconds(0.5f);  // the rest of the car leaves too
        EXPECT_FALSE(gates[1].obj().activeSelf());
        int lines = 0;
        for (const auto& l : Log::Lines()) lines += l.find("checkpointsonoff on \"Gate0\"") != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0);
        rt->StepSeconds(1.6f);
        EXPECT_FALSE(gates[0].obj().activeSelf());
    }
}

}  // namespace
}  // namespace st
