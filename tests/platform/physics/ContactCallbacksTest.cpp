/*
 * Moves bodies through triggers and against solid boxes, then checks which enter, stay and exit
 * callbacks each object receives, how often and in what order. Log attaches a recorder that writes
 * to the fixture's shared events list, in the form "Receiver.Callback(Other)", and Count and Only
 * read that list back. Changes made by a test show up as callbacks only when Steps runs the
 * simulation, at 0.02 s a step. Several small components act from inside a callback, destroying
 * objects, switching them off or replacing the scene, so that the handling of the remaining pairs
 * can be checked.
 */
#include "PhysicsFixture.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/WheelCollider.h"

namespace st {
namespace {
using test::ContactLog;

// Destroys whatever enters its trigger, from inside the callback.
class Shredder : public Component {
public:
    // Counts calls and not destroyed objects, so the test can tell that the second body was still
    // reported after the first had been given up for destruction.
    int seen = 0;
    void OnTriggerEnter(Collider& other) override {
        ++seen;
        if (Runtime* rt = Runtime::current()) rt->Destroy(&other.gameObject());
    }
    bool wantsFrameCalls() const override { return false; }
};

// Switches its own object off when something enters.
class SwitchOff : public Component {
public:
    // Components added to the same object after this one find it already inactive when their turn
    // comes, so the order of AddComponent calls matters to tests that use it.
    void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    bool wantsFrameCalls() const override { return false; }
};

// Keeps the last collision it was told about.
class CollisionProbe : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    Collision lastEnter;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        // The copy lets the test read the collision after the callback has returned. The objects
        // and colliders it points to are not copied, so they must still be alive when it is read.
        lastEnter = c;
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }
    bool wantsFrameCalls() const override { return false; }
};

// Replaces the whole scene from inside a callback.
class SceneSwitcher : public Component {
public:
    // The object that receives this call belongs to the scene being replaced, so the method does
    // nothing else after asking for the new one.
    void OnTriggerEnter(Collider&) override { Runtime::current()->NewScene("next"); }
    bool wantsFrameCalls() const override { return false; }
};

// Logs its Start and first fixed update beside its contacts.
class StartLog : public test::ContactLog {
public:
    void Start() override { out->push_back(gameObject().name + ".Start"); }
    void FixedUpdate() override {
        // Written once only, which keeps the log short and still shows whether Start or a contact
        // came before the first fixed update.
        if (!fixed_) out->push_back(gameObject().name + ".FixedUpdate");
        fixed_ = true;
    }
    bool wantsFrameCalls() const override { return true; }

private:
    bool fixed_ = false;
};

// From its Start, makes a kinematic body standing in whatever is at the origin (the way a level
// lays out its content when it comes on).
class StartBuilder : public Component {
public:
    std::vector<std::string>* out = nullptr;
    // The body is kinematic, so gravity cannot pull it off the spot before the physics step. The
    // recorder gets its out pointer after AddComponent has returned, which works only because the
    // new component's Start comes later and not inside that call.
    void Start() override {
        GameObject* go = gameObject().scene()->CreateObject("made");
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<StartLog>()->out = out;
    }
    // Start is called even with this false, as the test that uses this component shows.
    bool wantsFrameCalls() const override { return false; }
};

// Adds one helper to the physics fixture. Tests that repeat a setup clear the events list
// themselves, because Count looks at everything recorded since the last clear.
class PhysicsCallbacks : public test::PhysicsTest {
protected:
    // A body sliding along +x at `speed` with gravity off, through whatever is in its way.
    Rigidbody* Mover(const std::string& name, Vec3 at, float speed) {
        // The last argument asks for a Rigidbody, which the next line relies on. With gravity off
        // the body keeps its height and its distance is simply speed times time.
        GameObject* go = Box(name, at, Vec3(1), true);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity(Vec3(speed, 0, 0));
        return rb;
    }
};

TEST_F(PhysicsCallbacks, BodyPassingThroughATriggerEntersStaysAndExitsOnce) {
    GameObject* zone = Trigger("Zone", Vec3(0, 5, 0), Vec3(2, 2, 2));
    Log(zone);
    Rigidbody* car = Mover("Car", Vec3(-4, 5, 0), 5);
    Log(&car->gameObject());
    // The car goes from x = -4 to x = 6. Both sides are logged, so the counts below also prove
    // that each of the two objects hears of the pair exactly once.
    Steps(100);  // 10 m at 5 m/s: in and out again
    EXPECT_EQ(Count("Zone.TriggerEnter(Car)"), 1u);
    EXPECT_EQ(Count("Car.TriggerEnter(Zone)"), 1u);
    EXPECT_EQ(Count("Zone.TriggerExit(Car)"), 1u);
    EXPECT_EQ(Count("Car.TriggerExit(Zone)"), 1u);
    EXPECT_GT(Count("Zone.TriggerStay(Car)"), 10u);
    // Enter first, exit last, nothing after the exit.
    const auto zoneEvents = Only("Zone.");
    EXPECT_EQ(zoneEvents.front(), "Zone.TriggerEnter(Car)");
    EXPECT_EQ(zoneEvents.back(), "Zone.TriggerExit(Car)");
    EXPECT_TRUE(Only("Zone.Collision").empty()) << "triggers raise no collision callbacks";
}

TEST_F(PhysicsCallbacks, KinematicBodiesMeetTriggersButNotStaticGeometry) {
    Log(Trigger("Zone", Vec3(0, 5, 0), Vec3(2, 2, 2)));
    Log(Box("Wall", Vec3(0, 5, 4), Vec3(2, 2, 2), false));
    GameObject* rider = Box("Rider", Vec3(-4, 5, 0), Vec3(1), true);
    rider->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Log(rider);
    for (int i = 0; i < 80; ++i) {  // carried along by its Transform, as a ride does
        // At i = 39 the rider is at x = -0.1 inside the zone. At i = 40 it is at x = 0, z = 4, in
        // the middle of the wall, and then slides out of it. One run thus covers the trigger and
        // the static box.
        rider->transform().SetPosition(Vec3(-4.0f + 0.1f * static_cast<float>(i), 5, i < 40 ? 0.0f : 4.0f));
        Steps(1);
    }
    EXPECT_EQ(Count("Zone.TriggerEnter(Rider)"), 1u);
    EXPECT_EQ(Count("Rider.TriggerEnter(Zone)"), 1u);
    EXPECT_EQ(Count("Zone.TriggerExit(Rider)"), 1u) << "left by the jump to the wall's row";
    EXPECT_TRUE(Only("Wall.").empty()) << "kinematic against static: no collision callbacks";
    EXPECT_TRUE(Only("Rider.Collision").empty());
}

// Cabin and wheel have no Rigidbody of their own and move with the car's. The test fixes who is
// named and who is told when a single body carries several colliders.
TEST_F(PhysicsCallbacks, EachColliderOfACarReportsOnItsOwnToItsObjectAndTheBodys) {
    GameObject* zone = Trigger("Finish", Vec3(0, 5, 0), Vec3(2, 4, 2));
    Log(zone);
    GameObject* car = Make("Car");
    car->transform().SetPosition(Vec3(-6, 5, 0));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    car->AddComponent<BoxCollider>()->SetSize(Vec3(2, 0.5f, 1));
    GameObject* cabin = Make("Cabin", car);
    cabin->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    cabin->AddComponent<BoxCollider>()->SetSize(Vec3(1, 0.6f, 1));
    GameObject* wheel = Make("Wheel", car);
    wheel->transform().SetLocalPosition(Vec3(1.2f, -0.3f, 0));
    wheel->AddComponent<WheelCollider>()->SetRadius(0.3f);
    Log(car);
    Log(cabin);
    Log(wheel);
    rb->SetVelocity(Vec3(4, 0, 0));
    // 150 steps are 3 s, and at 4 m/s that is 12 m, from x = -6 to x = 6, right through the
    // trigger.
    Steps(150);
    // The trigger hears of every collider: the body's own, the cabin's and the wheel's.
    EXPECT_EQ(Count("Finish.TriggerEnter(Car)"), 1u);
    EXPECT_EQ(Count("Finish.TriggerEnter(Cabin)"), 1u);
    EXPECT_EQ(Count("Finish.TriggerEnter(Wheel)"), 1u);
    EXPECT_EQ(Count("Finish.TriggerExit(Wheel)"), 1u);
    // Child colliders report to their own object and to the body's object.
    EXPECT_EQ(Count("Cabin.TriggerEnter(Finish)"), 1u);
    EXPECT_EQ(Count("Wheel.TriggerEnter(Finish)"), 1u);
    // One call for each of the three colliders: its own box, the cabin's and the wheel's. A
    // component on the car that wants to act once per crossing has to allow for this.
    EXPECT_EQ(Count("Car.TriggerEnter(Finish)"), 3u);
    EXPECT_EQ(Count("Car.TriggerExit(Finish)"), 3u);
}

// The car starts at rest inside the zone, so only the chosen way of leaving can cause an exit. All
// three ways must look the same to the zone: nothing at once, one exit on the next step, no
// repeats.
TEST_F(PhysicsCallbacks, LeavingByTeleportDeactivationOrDisablingExitsOnTheNextStep) {
    enum class Leave { Teleport, Deactivate, DisableCollider };
    for (Leave how : {Leave::Teleport, Leave::Deactivate, Leave::DisableCollider}) {
        SCOPED_TRACE(static_cast<int>(how));
        events.clear();
        GameObject* zone = Trigger("Zone", Vec3(0, 5, 0), Vec3(4, 4, 4));
        Log(zone);
        Rigidbody* car = Mover("Car", Vec3(0, 5, 0), 0);
        Steps(3);
        ASSERT_EQ(Count("Zone.TriggerEnter(Car)"), 1u);
        if (how == Leave::Teleport) car->transform().SetPosition(Vec3(100, 5, 0));
        if (how == Leave::Deactivate) car->gameObject().SetActive(false);
        if (how == Leave::DisableCollider) car->gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
        EXPECT_EQ(Count("Zone.TriggerExit(Car)"), 0u) << "nothing is raised outside the physics step";
        Steps(1);
        EXPECT_EQ(Count("Zone.TriggerExit(Car)"), 1u);
        Steps(3);
        EXPECT_EQ(Count("Zone.TriggerExit(Car)"), 1u);
        EXPECT_EQ(Count("Zone.TriggerEnter(Car)"), 1u);
        // The old zone still has its recorder. If its collider stayed, the next round's car would
        // enter both zones, and since they share a name the count would be 2 instead of 1.
        Destroy(zone->GetComponent<BoxCollider>());
        Destroy(car);
    }
}

TEST_F(PhysicsCallbacks, DestroyingInsideOnTriggerEnterIsSafeAndTheExitStillComes) {
    GameObject* zone = Trigger("Pit", Vec3(0, 5, 0), Vec3(4, 4, 4));
    auto* shredder = zone->AddComponent<Shredder>();
    Log(zone);
    // Two bodies arrive in the same step; the first one's callback destroys it while the second
    // is still to be reported.
    Rigidbody* a = Mover("A", Vec3(-3, 5, 0.5f), 10);
    // Same x and same speed as the first body, so the two reach the pit together. Only z differs,
    // which puts them side by side.
    Rigidbody* b = Mover("B", Vec3(-3, 5, -0.5f), 10);
    a->gameObject().tag = "Player";
    // A Ref turns empty once its object is destroyed, so these can be tested after the steps, when
    // the plain pointers may no longer be used.
    Ref<GameObject> refA(&a->gameObject()), refB(&b->gameObject());
    Steps(5);
    EXPECT_EQ(shredder->seen, 2);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    // The exits are counted after this further step. Five more follow, to show that a destroyed
    // pair is reported once and then forgotten.
    Steps(1);
    // The exits name the destroyed colliders' objects and keep their tags.
    EXPECT_EQ(Count("Pit.TriggerExit(A)"), 1u);
    EXPECT_EQ(Count("Pit.TriggerExit(B)"), 1u);
    Steps(5);
    EXPECT_EQ(Only("Pit.TriggerExit").size(), 2u);
}

TEST_F(PhysicsCallbacks, ExitOfADestroyedColliderKeepsItsTag) {
    GameObject* zone = Trigger("Zone", Vec3(0, 5, 0), Vec3(4, 4, 4));
    struct TagCheck : Component {
        std::string exitTag;
        // Reads the tag through the collider during the callback, so the destroyed car's object
        // must still be readable at that point. The string is copied for the check afterwards.
        void OnTriggerExit(Collider& c) override { exitTag = c.gameObject().tag; }
    };
    auto* check = zone->AddComponent<TagCheck>();
    Rigidbody* car = Mover("Car", Vec3(0, 5, 0), 0);
    car->gameObject().tag = "Player";
    Steps(2);
    rt->Destroy(&car->gameObject());
    Steps(1);  // destroyed at the end of this frame
    Steps(1);
    EXPECT_EQ(check->exitTag, "Player");
}

// The car sits in two overlapping triggers. One has a recorder on an object that was just switched
// off, the other a disabled recorder on an active object, and neither may write anything.
TEST_F(PhysicsCallbacks, CallbacksSkipInactiveObjectsAndDisabledComponents) {
    GameObject* zone = Trigger("Zone", Vec3(0, 5, 0), Vec3(4, 4, 4));
    zone->AddComponent<SwitchOff>();
    Log(zone);  // after SwitchOff: by its turn the object is inactive
    GameObject* other = Trigger("Other", Vec3(0, 5, 0), Vec3(4, 4, 4));
    Log(other)->SetEnabled(false);
    Mover("Car", Vec3(0, 5, 0), 0);
    Steps(3);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_TRUE(Only("Zone.").empty());
    EXPECT_TRUE(Only("Other.").empty());
}

// Not one object here has a Rigidbody. Moving the piece through its Transform does not turn it
// into a body, so it passes through the wall and both triggers unreported.
TEST_F(PhysicsCallbacks, StaticGeometryNeverReportsAgainstStaticGeometry) {
    GameObject* zone = Trigger("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
    Log(zone);
    GameObject* wall = Box("Wall", Vec3(0, 0, 0), Vec3(1), false);  // inside the trigger
    Log(wall);
    GameObject* piece = Box("Piece", Vec3(-6, 0, 0), Vec3(1), false);  // a moving track piece
    Log(piece);
    GameObject* zone2 = Trigger("Zone2", Vec3(1, 0, 0), Vec3(4, 4, 4));  // overlapping triggers
    Log(zone2);
    for (int i = 0; i < 60; ++i) {
        piece->transform().SetPosition(Vec3(-6.0f + 0.2f * static_cast<float>(i), 0, 0));
        Steps(1);
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(events.empty()) << events.front();
}

TEST_F(PhysicsCallbacks, MovingStaticPieceCarriesAndPushesBodies) {
    GameObject* lift = Box("Lift", Vec3(0, 0, 0), Vec3(4, 1, 4), false);
    Rigidbody* crate = Box("Crate", Vec3(0, 1, 0), Vec3(1), true)->GetComponent<Rigidbody>();
    Log(&crate->gameObject());
    // Lets the crate settle on the lift first, so the ride starts from a steady contact at a
    // height of about 1.
    Steps(20);
    for (int i = 1; i <= 50; ++i) {
        // 0.04 m a step over 50 steps is 2 m, or 2 m/s. One enter and no exit afterwards mean the
        // contact held the whole way up, with the crate neither hopping nor sinking in.
        lift->transform().SetPosition(Vec3(0, 0.04f * static_cast<float>(i), 0));
        Steps(1);
    }
    EXPECT_NEAR(crate->position().y, 3.0f, 0.1f) << "the crate rode up two metres on the lift";
    EXPECT_EQ(Count("Crate.CollisionEnter(Lift)"), 1u);
    EXPECT_EQ(Count("Crate.CollisionExit(Lift)"), 0u);
}

TEST_F(PhysicsCallbacks, CollisionCallbacksCarryContactsAndImpactSpeed) {
    Ground();
    GameObject* crate = Box("Crate", Vec3(0, 3, 0), Vec3(1), true);
    auto* probe = crate->AddComponent<CollisionProbe>();
    // Falling 2.5 m takes about 0.71 s, or 36 steps. Some 24 of the 60 are left for resting on the
    // ground, which is why more than 20 stays can be expected.
    Steps(60);
    ASSERT_EQ(probe->enters, 1);
    EXPECT_GT(probe->stays, 20);
    const Collision& c = probe->lastEnter;
    EXPECT_EQ(c.gameObject->name, "Ground");
    // The ground is a plain collider with no body, so this pointer is null. Callbacks must check
    // it before using it.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, crate->GetComponent<BoxCollider>());
    // Fell 2.5 m: about 7 m/s when it hit, the ground rising toward the crate.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.5f);
    ASSERT_GE(c.contactCount, 1);
    for (int i = 0; i < c.contactCount; ++i) {
        EXPECT_NEAR(c.GetContact(i).normal.y, 1, 1e-3f) << "normals point from the ground to the crate";
        EXPECT_NEAR(c.GetContact(i).point.y, 0, 0.1f);
    }
    EXPECT_GT(c.impulse.y, 0);
    // Moving the crate away by hand must end the contact just as bouncing off would.
    crate->transform().SetPosition(Vec3(0, 10, 0));
    Steps(2);
    EXPECT_EQ(probe->exits, 1);
}

TEST_F(PhysicsCallbacks, IgnoredPairsAndLayersPassThroughEachOtherSilently) {
    enum class Rule { Pair, Layers };
    for (Rule rule : {Rule::Pair, Rule::Layers}) {
        SCOPED_TRACE(static_cast<int>(rule));
        events.clear();
        GameObject* ground = Ground();
        GameObject* crate = Box("Crate", Vec3(0, 2, 0), Vec3(1), true);
        Log(crate);
        GameObject* zone = Trigger("Zone", Vec3(0, -3, 0), Vec3(2, 2, 2));
        if (rule == Rule::Pair) {
            Physics::IgnoreCollision(*crate->GetComponent<Collider>(), *ground->GetComponent<Collider>());
            Physics::IgnoreCollision(*crate->GetComponent<Collider>(), *zone->GetComponent<Collider>());
            // Asked with the two colliders swapped, since the rule belongs to the pair and not to
            // an order. The layer check in the other branch swaps its numbers for the same reason.
            EXPECT_TRUE(
                Physics::GetIgnoreCollision(*ground->GetComponent<Collider>(), *crate->GetComponent<Collider>()));
        } else {
            // Ground and zone stay on layer 0, so this one rule has to cover both the solid
            // contact and the trigger.
            crate->SetLayer(9);
            Physics::IgnoreLayerCollision(9, 0);
            EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
        }
        // 60 steps are 1.2 s, a fall of about 7 m. From y = 2 that ends just below -5, and the
        // crate has passed the zone at y = -3 on the way.
        Steps(60);
        EXPECT_LT(crate->transform().position().y, -5) << "fell through the ground";
        EXPECT_TRUE(events.empty()) << events.front();
        // Restored: the next crate lands.
        if (rule == Rule::Pair)
            Physics::IgnoreCollision(*crate->GetComponent<Collider>(), *ground->GetComponent<Collider>(), false);
        else
            Physics::IgnoreLayerCollision(9, 0, false);
        crate->transform().SetPosition(Vec3(0, 2, 0));
        // The crate was falling at nearly 12 m/s, and moving it does not stop it. It has to start
        // from rest for the landing below to be a plain drop from y = 2.
        crate->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
        Steps(60);
        EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
        // A crate left at y = 0.5 would be in the way of the next round's crate, which would then
        // come to rest on top of it instead of on the ground.
        Destroy(crate->GetComponent<Collider>());
        Destroy(ground->GetComponent<Collider>());
        Destroy(zone->GetComponent<Collider>());
    }
}

// The rule is set while the contact already exists and the crate lies still. The crate must start
// to fall by itself: 0.6 s gives about 1.8 m, from 0.5 to around -1.3.
TEST_F(PhysicsCallbacks, IgnoringAPairThatIsAlreadyTouchingLetsGo) {
    GameObject* ground = Ground();
    GameObject* crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1), true);
    Steps(30);
    ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    Physics::IgnoreCollision(*crate->GetComponent<Collider>(), *ground->GetComponent<Collider>());
    Steps(30);
    EXPECT_LT(crate->transform().position().y, -1);
}

TEST_F(PhysicsCallbacks, ASceneSwitchEndsItsPairsWithoutCallbacks) {
    Log(Trigger("OldZone", Vec3(0, 5, 0), Vec3(4, 4, 4)));
    Rigidbody* car = Mover("Car", Vec3(0, 5, 0), 0);
    Log(&car->gameObject());
    // The car has to outlive the switch, or there would be nobody left to record a wrong exit from
    // the old zone or to enter the new one.
    rt->DontDestroyOnLoad(car->gameObject());
    Steps(2);
    ASSERT_EQ(Count("Car.TriggerEnter(OldZone)"), 1u);
    rt->NewScene("next");
    Log(Trigger("NewZone", Vec3(0, 5, 0), Vec3(4, 4, 4)));
    Steps(3);
    EXPECT_EQ(Count("Car.TriggerExit(OldZone)"), 0u) << "the old scene's trigger is gone, not left";
    EXPECT_EQ(Count("Car.TriggerEnter(NewZone)"), 1u);
    EXPECT_EQ(Count("NewZone.TriggerEnter(Car)"), 1u);
}

TEST_F(PhysicsCallbacks, ReplacingTheSceneInsideACallbackStopsTheRestSafely) {
    GameObject* zone = Trigger("Zone", Vec3(0, 5, 0), Vec3(4, 4, 4));
    zone->AddComponent<SceneSwitcher>();
    Log(zone);
    // All three stand in the zone from the start, so they are due in the same step. The callback
    // for one of them replaces the scene while the others are still waiting.
    for (int i = 0; i < 3; ++i) Mover("M" + std::to_string(i), Vec3(0, 5, static_cast<float>(i)), 0);
    Steps(1);
    EXPECT_EQ(rt->activeScene().name, "next");
    EXPECT_TRUE(events.empty()) << "the switch came first, so nobody else heard of the step";
    // The same kind of setup in the new scene must report normally, so the step that was cut short
    // may leave nothing behind that blocks later contacts.
    Log(Trigger("Zone", Vec3(0, 5, 0), Vec3(4, 4, 4)));
    Mover("Late", Vec3(0, 5, 0), 0);
    Steps(2);
    EXPECT_EQ(Count("Zone.TriggerEnter(Late)"), 1u);
}

TEST_F(PhysicsCallbacks, OrderIsTheSameEveryRun) {
    // Each run starts from an empty scene and an empty log and returns a copy of the events. The
    // next run clears the shared list, so a reference to it could not be compared.
    auto run = [this] {
        events.clear();
        rt->NewScene("again");
        GameObject* zone = Trigger("Zone", Vec3(0, 5, 0), Vec3(6, 2, 6));
        Log(zone);
        for (int i = 0; i < 5; ++i)
            Log(&Mover("M" + std::to_string(i), Vec3(-6.0f - 2.0f * static_cast<float>(i), 5, 0), 6)->gameObject());
        // In 2.4 s each body covers 14.4 m: M0 leaves the zone again, while M4 goes from x = -14
        // to 0.4 and is still inside. The compared lists therefore mix enters, stays and exits of
        // different bodies.
        Steps(120);
        return events;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Enters of one step come in pair order: the older collider's side first.
    EXPECT_EQ(first.front(), "Zone.TriggerEnter(M0)");
    EXPECT_EQ(first[1], "M0.TriggerEnter(Zone)");
}

TEST_F(PhysicsCallbacks, WhatAStartMakesStartsBeforeItsFirstPhysicsStep) {
    // Made inside a Start, a body takes part in the same frame's physics: its own Start comes
    // first, so no contact reaches a component that has not started.
    Log(Trigger("zone", Vec3(0), Vec3(4)));
    // The builder needs the list before the step, because its Start hands the pointer on to the
    // object it makes.
    Make("builder")->AddComponent<StartBuilder>()->out = &events;
    Steps(1);
    // The whole sequence fits in one step and the list is compared exactly. The zone was made
    // before the body, so its side of the pair is told first.
    EXPECT_EQ(events, (std::vector<std::string>{"made.Start", "made.FixedUpdate", "zone.TriggerEnter(made)",
                                                "made.TriggerEnter(zone)"}));
}

}  // namespace
}  // namespace st
