/*
 * Drives the flag and sticker customization through the menu's own buttons and checks what shows
 * in the scene, what is saved in the prefs and which texture the flag materials draw with. Dress
 * brings a car to the customization panel, and the tests then click or call its components.
 * Corners are numbered 0 to 3 throughout, and that number indexes the names and pref keys alike.
 * The geometry test measures flags and stickers against the body meshes. The last fixture loads
 * the gameplay scene, where the saved prefs decide which flags appear.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "garage/FlagsCustomization.h"
#include "garage/MenuWorld.h"
#include "garage/flagscustomization.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/BodyMount.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "shell/PrefKeys.h"

namespace st {
namespace {

// Cars are numbered from 1, so car 3 is kNames[2], "Sunbeam".
const char* const kNames[10] = {"Rookie", "Blaze", "Sunbeam", "Viper", "Frost",
                                "Dune", "Phantom", "Coral", "Titan", "Comet"};
// kCorners and kKeys share one order, and the index is also the value stored under WhichSideFlag.
// Reordering one array alone would pair corners with the wrong keys.
const std::array<const char*, 4> kCorners = {"FrontLeft", "FrontRight", "BackLeft", "BackRight"};
const std::array<std::string_view, 4> kKeys = {keys::FrontLeftFlag, keys::FrontRightFlag, keys::BackLeftFlag,
                                               keys::BackRightFlag};
const std::string kPanel = "Canvas/CustomizationPanel";

std::string MenuFlag(int car, int corner) {
    return std::string("Garage/Stage/Turntable/Cars/") + kNames[car - 1] + "/Flags/" + kCorners[corner];
}
std::string GameFlag(int car, int corner) {
    return std::string("Cars/") + kNames[car - 1] + "/Flags/" + kCorners[corner];
}

// The flag materials are shared for the whole run, as in the game; each test puts back what it
// changed so the next one starts from the designs the files give.
class Flags : public test::MenuWorld {
protected:
    // saved_ is filled in kCorners order, which TearDown relies on when it restores by index.
    void SetUp() override {
        MenuWorld::SetUp();
        for (const char* c : kCorners) saved_.push_back(MaterialLibrary::Get(std::string("Flag") + c)->mainTexture());
    }
    void TearDown() override {
        for (size_t i = 0; i < kCorners.size(); ++i) {
            MaterialPtr m = MaterialLibrary::Get(std::string("Flag") + kCorners[i]);
            m->SetMainTexture(saved_[i]);
            // Picking a design sets the detail map as well as the main texture, so both have to be
            // put back.
            m->SetTexture("_DetailAlbedoMap", saved_[i]);
        }
        MenuWorld::TearDown();
    }
    // The customization screen for car `car`, reached through the garage as the player does.
    flagscustomization* Dress(int car) {
        // The prefs are written before Open so that the menu starts with this car unlocked and
        // current.
        PrefStore::SetInt(keys::CarLock(car), 0);
        PrefStore::SetInt(keys::CurrentCar, car);
        Open();
        EXPECT_TRUE(Click("Canvas/MainPanel/GarageButton"));
        EXPECT_TRUE(Click("Canvas/GaragePanel/Cars/Car" + std::to_string(car) + "/CustomizeButton"));
        // Gives the newly shown panel a frame to start before a test uses its component.
        rt->Step();
        return rt->Find(kPanel)->GetComponent<flagscustomization>();
    }
    std::vector<TexturePtr> saved_;
};

TEST_F(Flags, EachCornerButtonPicksItsCornerShowsItsFlagAndLightsItself) {
    // Highlight list: 0 none, 1 front right, 2 front left, 3 back right, 4 back left.
    const std::array<const char*, 4> highlight = {"FrontLeftHighlight", "FrontRightHighlight", "BackLeftHighlight",
                                                  "BackRightHighlight"};
    flagscustomization* f = Dress(3);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Active(kPanel));
    EXPECT_FALSE(Active("Canvas/GaragePanel"));
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_TRUE(Click(kPanel + "/Box/Corners/" + kCorners[corner]));
        EXPECT_EQ(PrefStore::GetInt(keys::WhichSideFlag, -1), corner);
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(Active(kPanel + "/Box/Corners/" + highlight[other]), other == corner) << corner << other;
        EXPECT_FALSE(Active(kPanel + "/Box/Corners/NoneHighlight"));
        EXPECT_TRUE(Active(MenuFlag(3, corner)));
        EXPECT_EQ(PrefStore::GetInt(kKeys[corner]), 1);
    }
    // The other cars are not dressed.
    for (int corner = 0; corner < 4; ++corner) EXPECT_FALSE(Active(MenuFlag(2, corner)));

    EXPECT_TRUE(Click(kPanel + "/Box/RemoveFlag"));  // the last corner picked: back right
    EXPECT_FALSE(Active(MenuFlag(3, 3)));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PrefStore::GetInt(keys::BackRightFlag, -1), 0);

    EXPECT_TRUE(Click(kPanel + "/Box/Corners/None"));
    EXPECT_TRUE(Active(kPanel + "/Box/Corners/NoneHighlight"));
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_FALSE(Active(MenuFlag(3, corner)));
        EXPECT_EQ(PrefStore::GetInt(kKeys[corner], -1), 0);
    }
}

TEST_F(Flags, OnlyZeroAndOneAreCornerValues) {
    flagscustomization* f = Dress(3);
    // Comparing all the entries catches a write to any key, not just to the corner's own.
    const auto before = PrefStore::Current()->Entries();
    f->FrontLeftflagsfun(2);
    f->BackRightflagsfun(-1);
    f->selectside(4);
    f->selectside(-1);
    EXPECT_EQ(PrefStore::Current()->Entries(), before);
    EXPECT_FALSE(Active(MenuFlag(3, 0)));
    EXPECT_FALSE(Active(MenuFlag(3, 3)));
    // A valid value on the same component takes effect, so the calls above were turned down for
    // their values and not because the panel was idle.
    f->FrontLeftflagsfun(1);
    EXPECT_TRUE(Active(MenuFlag(3, 0)));
    EXPECT_EQ(PrefStore::GetInt(keys::FrontLeftFlag), 1);
}

TEST_F(Flags, WithNoCarToDressTheCornersShowAndSaveNothing) {
    // The screen started with "CustomizationCurrentCar" still 0: no car picked.
    Open();
    PrefStore::SetInt(keys::CustomizationCurrentCar, 0);
    // The panel is switched on directly instead of through a car's CustomizeButton, so that it
    // starts with the 0 written above.
    rt->Find(kPanel)->SetActive(true);
    rt->Step();
    auto* f = rt->Find(kPanel)->GetComponent<flagscustomization>();
    // Confirms the precondition: the panel holds no front left flag, so the calls below have
    // nothing to show.
    ASSERT_FALSE(f->FrontLeftflags);
    const auto before = PrefStore::Current()->Entries();
    f->FrontLeftflagsfun(1);
    f->selectedflagON();
    EXPECT_EQ(PrefStore::Current()->Entries(), before);
}

TEST_F(Flags, ADesignLastsForTheRunInTheMenuAndInGameplay) {
    Dress(3);
    MaterialPtr frontLeft = MaterialLibrary::Get("FlagFrontLeft");
    // Kept before any design is picked; the last check needs the name the material started with.
    const std::string built = frontLeft->mainTexture()->name();
    EXPECT_TRUE(Click(kPanel + "/Box/Corners/FrontLeft"));
    EXPECT_TRUE(Click(kPanel + "/Box/Designs/Design5"));
    EXPECT_EQ(frontLeft->mainTexture()->name(), "flag5");
    EXPECT_EQ(frontLeft->GetTexture("_DetailAlbedoMap")->name(), "flag5");
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ(Active(kPanel + "/Box/Designs/Design" + std::to_string(d) + "Highlight"), d == 5) << d;
    // The other corners keep theirs.
    EXPECT_NE(MaterialLibrary::Get("FlagBackRight")->mainTexture()->name(), "flag5");
    // Every flag at that corner, on every car, draws with it.
    auto* cloth = rt->Find(MenuFlag(7, 0) + "/Cloth")->GetComponent<MeshRenderer>();
    EXPECT_EQ(cloth->drawnMaterial()->mainTexture()->name(), "flag5");

    Open(2);  // the next level
    // The scene has changed, so the cloth must be looked up again; the earlier pointer belonged to
    // the menu's objects.
    cloth = rt->Find(GameFlag(3, 0) + "/Cloth")->GetComponent<MeshRenderer>();
    EXPECT_EQ(cloth->drawnMaterial()->mainTexture()->name(), "flag5");
    // Dress made car 3 current and the corner click saved its flag as 1, and the gameplay scene
    // shows the flag from those prefs.
    EXPECT_TRUE(Active(GameFlag(3, 0)));
    // A new run builds the material from its file again.
    EXPECT_EQ(built, "flag0");
}

TEST_F(Flags, AnOutOfRangeDesignOrCornerChangesNothing) {
    Dress(1);
    auto* fc = rt->Find(kPanel)->GetComponent<FlagsCustomization>();
    MaterialPtr frontLeft = MaterialLibrary::Get("FlagFrontLeft");
    const TexturePtr before = frontLeft->mainTexture();
    // Designs run from 0 to 15, so 16 and -1 are the nearest values outside the range.
    fc->SetColor(16);
    fc->SetColor(-1);
    // Design 2 is valid, so here it is the corner number 7 that has to stop the change.
    PrefStore::SetInt(keys::WhichSideFlag, 7);
    fc->SetColor(2);
    EXPECT_EQ(frontLeft->mainTexture(), before);
}

TEST_F(Flags, StickersComeOffEveryGarageCar) {
    Dress(2);
    const struct {
        const char* button;
        const char* sticker;
        std::string_view key;
        int value;
    } cases[] = {{"RemoveTail", "Tail", keys::TailSticker, 20},
                 {"RemoveLeftWing", "LeftWing", keys::LeftWing, 16},
                 {"RemoveRightWing", "RightWing", keys::RightWing, 16}};
    for (const auto& c : cases) {
        // The sticker must be showing before the click, or its absence afterwards would prove
        // nothing.
        EXPECT_TRUE(Active(std::string("Garage/Stage/Turntable/Cars/Blaze/Stickers/") + c.sticker));
        EXPECT_TRUE(Click(kPanel + "/Box/" + c.button));
        EXPECT_EQ(PrefStore::GetInt(c.key), c.value);
        for (const char* name : kNames)
            EXPECT_FALSE(Active(std::string("Garage/Stage/Turntable/Cars/") + name + "/Stickers/" + c.sticker));
    }
}

// Where a line through `p` along world axis `k` crosses the body's paint and glass meshes: the
// lowest and highest crossing ({1e9, -1e9} where it misses them).
Vec2 BodyAlong(GameObject& car, const Vec3& p, int k) {
    // The two axes across the line: for k = 1 (up), i is 2 and j is 0, and the triangles are
    // viewed from above.
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    // Starts inverted so that the first crossing replaces both ends; a line that misses the body
    // leaves it inverted, and the callers' near checks then fail.
    Vec2 range(1e9f, -1e9f);
    for (const char* part : {"Body/Paint", "Body/Glass"}) {
        const Transform* t = car.transform().Find(part);
        const MeshRenderer* mr = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!mr || !mr->mesh) continue;
        // p is in world space, so the vertices are taken there too.
        const glm::mat4 m = t->localToWorldMatrix();
        const auto& v = mr->mesh->vertices;
        const auto& ix = mr->mesh->indices;
        for (size_t n = 0; n + 2 < ix.size(); n += 3) {
            const Vec3 a = Vec3(m * glm::vec4(v[ix[n]].position, 1)), b = Vec3(m * glm::vec4(v[ix[n + 1]].position, 1)),
                       c = Vec3(m * glm::vec4(v[ix[n + 2]].position, 1));
            // Barycentric coordinates of p in the triangle seen along the axis.
            const float d = (b[j] - c[j]) * (a[i] - c[i]) + (c[i] - b[i]) * (a[j] - c[j]);
            // d is twice the signed area of the projected triangle. Near zero the triangle is
            // edge-on to the line, and dividing by it would give meaningless weights.
            if (std::fabs(d) < 1e-9f) continue;
            const float u = ((b[j] - c[j]) * (p[i] - c[i]) + (c[i] - b[i]) * (p[j] - c[j])) / d;
            const float w = ((c[j] - a[j]) * (p[i] - c[i]) + (a[i] - c[i]) * (p[j] - c[j])) / d;
            // The small tolerance keeps a line through an edge shared by two triangles from
            // slipping between them.
            if (u < -1e-4f || w < -1e-4f || u + w > 1 + 1e-4f) continue;
            // The same weights blend the corners' positions along the axis: u = 0.5 and w = 0.25
            // with corners at 1, 2 and 4 give 0.5 + 0.5 + 1 = 2.
            const float at = u * a[k] + w * b[k] + (1 - u - w) * c[k];
            range = Vec2(std::min(range.x, at), std::max(range.y, at));
        }
    }
    return range;
}

TEST_F(Flags, EveryCarsFlagsStandOnItsBodyAndItsStickersLieOnIt) {
    for (int car = 1; car <= 10; ++car) {
        Dress(car);
        GameObject* model = rt->Find(std::string("Garage/Stage/Turntable/Cars/") + kNames[car - 1]);
        ASSERT_TRUE(model);
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_TRUE(Click(kPanel + "/Box/Corners/" + kCorners[corner]));
            model->transform().SetRotation(Quat(1, 0, 0, 0));  // square to the world axes while measured
            GameObject* flag = rt->Find(MenuFlag(car, corner));
            // The model has just been turned, so the flag is mounted again for this pose before
            // its foot is read.
            flag->GetComponent<BodyMount>()->Place();
            const Vec3 foot = flag->transform().position();
            // Axis 1 is up and .y is the highest crossing, so the foot must stand within 0.03 of
            // the topmost surface at that spot.
            EXPECT_NEAR(foot.y, BodyAlong(*model, foot, 1).y, 0.03f) << kNames[car - 1] << " " << kCorners[corner];
        }
        // Each sticker's inner face lies on the flank or tail under it.
        model->transform().SetRotation(Quat(1, 0, 0, 0));
        // axis is the world axis the sticker faces along and sign its direction: the left wing
        // faces -x, the right wing +x and the tail -z.
        const struct {
            const char* name;
            int axis;
            float sign;
        } stickers[] = {{"LeftWing", 0, -1}, {"RightWing", 0, 1}, {"Tail", 2, -1}};
        for (const auto& k : stickers) {
            GameObject* sticker = rt->Find(std::string("Garage/Stage/Turntable/Cars/") + kNames[car - 1] + "/Stickers/" + k.name);
            sticker->GetComponent<BodyMount>()->Place();
            const Transform& t = sticker->transform();
            // Steps from the centre half a thickness back towards the body. A right wing at x =
            // 0.95 with scale 0.02 has its inner face at 0.94; a left wing at -0.95 has it at
            // -0.94.
            const float inner = t.position()[k.axis] - k.sign * t.lossyScale()[k.axis] * 0.5f;
            const Vec2 body = BodyAlong(*model, t.position(), k.axis);
            // A sticker facing the positive way lies on the highest crossing, one facing the
            // negative way on the lowest.
            EXPECT_NEAR(inner, k.sign > 0 ? body.y : body.x, 0.03f) << kNames[car - 1] << " " << k.name;
        }
    }
}

TEST_F(Flags, ReturningToTheMenuTakesTheFlagsOff) {
    Dress(3);
    Click(kPanel + "/Box/Corners/FrontLeft");
    ASSERT_EQ(PrefStore::GetInt(keys::FrontLeftFlag), 1);
    Open();
    for (auto key : kKeys) EXPECT_EQ(PrefStore::GetInt(key, -1), 0);
}

// ---- gameplay ----

class GameplayFlags : public test::MenuWorld {
protected:
    // The gameplay scene, with some flags switched on in the scene before it starts.
    void Start(std::initializer_list<std::pair<int, int>> shownInScene) {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        // Done between loading and the first step, so the flags are already on when the scene's
        // components start.
        for (auto [car, corner] : shownInScene) rt->Find(GameFlag(car, corner))->SetActive(true);
        rt->Step();
    }
};

TEST_F(GameplayFlags, TheChosenCornerShowsOnThePlayersCarOnly) {
    PrefStore::SetInt(keys::FrontLeftFlag, 1);
    PrefStore::SetInt(keys::FrontRightFlag, 7);  // neither 0 nor 1: that corner is left alone
    PrefStore::SetInt(keys::CurrentCar, 3);
    // Car 5 is not the player's. Its flags start switched on so that a corner left alone can be
    // told from one that was hidden.
    Start({{5, 0}, {5, 1}, {5, 2}});
    EXPECT_TRUE(Active(GameFlag(3, 0)));
    EXPECT_TRUE(Active(GameFlag(5, 0)));   // front left of the others keeps its scene state
    EXPECT_FALSE(Active(GameFlag(1, 0)));
    EXPECT_TRUE(Active(GameFlag(5, 1)));   // front right untouched
    EXPECT_FALSE(Active(GameFlag(3, 1)));
    EXPECT_FALSE(Active(GameFlag(5, 2)));  // back left is 0: hidden everywhere
    EXPECT_TRUE(Active("Cars/Sunbeam"));
}

TEST_F(GameplayFlags, AllKeysZeroHidesEveryFlag) {
    PrefStore::SetInt(keys::CurrentCar, 4);
    // Covers all four corners on the player's car 4 and on others, so the flags have to be
    // switched off rather than just stay off. No flag key is written, so each reads as 0.
    Start({{4, 0}, {4, 1}, {9, 2}, {10, 3}, {1, 0}});
    for (int car = 1; car <= 10; ++car)
        for (int corner = 0; corner < 4; ++corner) EXPECT_FALSE(Active(GameFlag(car, corner))) << car << corner;
}

}  // namespace
}  // namespace st
