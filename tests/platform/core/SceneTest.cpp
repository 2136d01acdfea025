/*
 * Checks how scenes replace each other, what survives a load, and how objects are found by path,
 * id or Ref. A source function builds small scenes on demand, so loading by build index needs no
 * files. Loads are only requested by the call and take effect as frames are stepped, which is why
 * the tests step before looking at the new scene. Marker counts its updates to show from which
 * frame a component runs.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class Marker : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
ST_COMPONENT(Marker) {}

// Scenes by build index made in code: scene n has one root "root<n>" with a Marker.
class Scenes : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        SceneManager::SetBuildCount(3);
        // The scene is handed over before it runs, so its Marker wakes only when the runtime takes
        // the scene in.
        SceneManager::SetSource([](int i) {
            auto s = std::make_unique<Scene>("scene" + std::to_string(i), i);
            s->CreateObject("root" + std::to_string(i))->AddComponent<Marker>();
            return s;
        });
    }
    void TearDown() override {
        // The source and the count belong to SceneManager rather than to one runtime, so they are
        // reset here to keep them from reaching the next test.
        SceneManager::SetSource(nullptr);
        SceneManager::SetBuildCount(0);
        TestWorld::TearDown();
    }
};

TEST_F(Scenes, LoadSceneSwitchesAtTheEndOfTheFrame) {
    GameObject* old = Make("old");
    Ref<GameObject> oldRef = old;
    SceneManager::LoadScene(1);
    EXPECT_EQ(rt->activeScene().Find("old"), old);  // still the old scene during the frame
    rt->Step();
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(rt->activeScene().Find("root1"), nullptr);
    rt->Step();
    EXPECT_EQ(rt->FindObjectOfType<Marker>()->updates, 1);  // started the frame after the switch
}

TEST_F(Scenes, SurvivorsKeepRunningAcrossLoads) {
    GameObject* keep = Make("keeper");
    auto* m = keep->AddComponent<Marker>();
    GameObject* child = Make("child", keep);
    // Naming the child is enough to carry over the keeper above it, together with the keeper's
    // Marker.
    rt->DontDestroyOnLoad(*child);  // the whole root goes along
    SceneManager::LoadScene(1);
    rt->Step();
    SceneManager::LoadScene(2);
    rt->StepFrames(3);
    Ref<Marker> rm = m;
    ASSERT_TRUE(rm);
    // One step for the first load and three after the second request make four frames. The
    // survivor gets an Update in each, so neither switch costs it a frame.
    EXPECT_EQ(m->updates, 4);
    EXPECT_EQ(rt->Find("keeper/child"), child);
    EXPECT_EQ(rt->FindObjectsOfType<Marker>().size(), 2u);  // the survivor and root2's
}

TEST_F(Scenes, AsyncLoadReportsProgressThenSwitches) {
    auto op = SceneManager::LoadSceneAsync(2);
    std::vector<float> seen;
    // The limit of five steps turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 5 && !op->isDone; ++i) {
        rt->Step();
        seen.push_back(op->progress);
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(seen.front(), 0.3f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_GE(seen.size(), 3u);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(Scenes, BadBuildIndexKeepsTheCurrentScene) {
    Make("here");
    // The build count is 3, so the valid indices are 0 to 2.
    SceneManager::LoadScene(9);
    rt->Step();
    EXPECT_NE(rt->activeScene().Find("here"), nullptr);
    EXPECT_TRUE(Log::Contains("LoadScene(9): no scene with that build index"));
}

TEST_F(Scenes, PathsNameDuplicateSiblingsByIndex) {
    GameObject* a = Make("A");
    Make("B", a);
    GameObject* b2 = Make("B", a);
    // The index counts from 0 among siblings of the same name, so the second B is B[1] and B[2]
    // finds nothing.
    EXPECT_EQ(b2->path(), "A/B[1]");
    EXPECT_EQ(rt->Find("A/B[1]"), b2);
    EXPECT_EQ(rt->Find("A/B[2]"), nullptr);
    EXPECT_EQ(rt->Find("A/C"), nullptr);
}

TEST_F(Scenes, RefsReadNullAfterDestroyAndIdsAreNotReused) {
    GameObject* a = Make("a");
    Ref<GameObject> ra = a;
    const ObjectId id = a->id();
    rt->Destroy(a);
    rt->Step();
    GameObject* b = Make("b");  // may take the freed slot, with a new generation
    EXPECT_FALSE(ra);
    EXPECT_NE(b->id(), id);
    // The old id must give null even if the new object took over the same slot.
    EXPECT_EQ(Object::Resolve(id), nullptr);
}

// Using a handle whose object died names the object: a stop in debug builds, a logged error and
// null in release builds; never a read of freed memory.
TEST_F(Scenes, UsingADeadRefIsACheckedErrorNamingTheObject) {
    GameObject* a = Make("crate");
    Ref<GameObject> ra = a;
    Ref<Marker> rm = a->AddComponent<Marker>();
    rt->Destroy(a);
    rt->Step();
    // Testing a dead Ref is allowed and reports nothing; only going through it with the arrow is
    // an error.
    ASSERT_FALSE(ra);
#ifdef NDEBUG
    // Clears earlier messages, so the checks below can only match what these uses log.
    Log::ClearMemory();
    EXPECT_EQ(ra.operator->(), nullptr);
    EXPECT_EQ(rm.operator->(), nullptr);
    EXPECT_TRUE(Log::Contains("Ref: used after its object was destroyed: object \"crate\""));
    EXPECT_TRUE(Log::Contains("Ref: used after its object was destroyed: Marker on \"crate\""));
    // A Ref that was never set has no object to name, so it gets a message of its own.
    Ref<GameObject> empty;
    EXPECT_EQ(empty.operator->(), nullptr);
    EXPECT_TRUE(Log::Contains("Ref: used while empty"));
#else
    // This style runs the test binary again for each death check instead of only forking, so
    // threads already running in this process can't disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)ra->name, "destroyed: object \"crate\"");
    EXPECT_DEATH((void)rm->updates, "destroyed: Marker on \"crate\"");
#endif
}

}  // namespace
}  // namespace st
