// A car, its controls and its camera as a scene file sets them up.
#include <nlohmann/json.hpp>
#include <string>

#include "VehicleFixture.h"
#include "platform/app/StateDump.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace st {
namespace {
using test::VehicleTest;

// Writes one wheel as a child object, with the same height, radius and spring travel as the
// fixture's cars. std::to_string prints six decimals, so an x of -0.8 becomes -0.800000, which is
// still valid JSON.
std::string Wheel(const char* name, float x, float z) {
    return std::string(R"({ "name": ")") + name + R"(", "transform": { "position": [)" + std::to_string(x) +
           ", 0.5, " + std::to_string(z) +
           R"(] }, "components": [ { "type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.25 } ] })";
}

// controllerExtra is pasted in just before the closing brace of the VehicleController component,
// so it must begin with a comma. Left empty, it gives a plain valid scene. The wheel paths start
// at the root object, as in Car/FL.
std::string SceneText(const std::string& controllerExtra = "") {
    return R"({
  "name": "drive",
  "objects": [
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "size": [1000, 1, 1000] } ] },
    { "name": "Car", "tag": "Player", "transform": { "position": [0, 0.1, -300] },
      "components": [
        { "type": "Rigidbody", "mass": 1300, "drag": 0.05, "angularDrag": 0.1, "centerOfMass": [0, 0.35, 0] },
        { "type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.55, 0] },
        { "type": "AudioSource", "clip": "audio/engine_loop.wav", "playOnAwake": false },
        { "type": "VehicleController", "frontLeftWheel": "Car/FL", "frontRightWheel": "Car/FR",
          "rearLeftWheel": "Car/RL", "rearRightWheel": "Car/RR", "wheelModels": ["Car/FLModel"])" +
           controllerExtra + R"( }
      ],
      "children": [ )" +
           Wheel("FL", -0.8f, 1.35f) + ", " + Wheel("FR", 0.8f, 1.35f) + ", " + Wheel("RL", -0.8f, -1.35f) + ", " +
           Wheel("RR", 0.8f, -1.35f) + R"(, { "name": "FLModel" } ] },
    { "name": "DrivingCanvas", "components": [ { "type": "DrivingButtons" } ] },
    { "name": "DrivingCamera",
      "components": [ { "type": "Camera", "farClipPlane": 400 },
                      { "type": "ChaseCamera", "target": "Car",
                        "playerCar": { "path": "Car", "component": "VehicleController" } } ] }
  ]
})";
}

TEST_F(VehicleTest, ACarFromASceneFileDrivesWithItsControlsCameraAndSound) {
    rt->ReplaceScene(SceneLoader::LoadText(SceneText(), "drive.json"));
    GameObject* carObject = rt->Find("Car");
    ASSERT_NE(carObject, nullptr);
    auto* car = carObject->GetComponent<VehicleController>();
    EXPECT_EQ(VehicleRegistry::activePlayerVehicle(), car);
    EXPECT_EQ(car->rearRightWheel.get(), rt->Find("Car/RR")->GetComponent<WheelCollider>());
    Seconds(1);
    EXPECT_EQ(Grounded(car), 4);

    auto* sound = carObject->GetComponent<AudioSource>();
    // The scene sets playOnAwake to false, so the source is playing only because something else
    // started it.
    EXPECT_TRUE(sound->isPlaying()) << "the engine runs from the start";
    EXPECT_TRUE(sound->loop);
    const float idlePitch = sound->pitch();

    // The gas goes in through the on-screen buttons and not through car->gasInput, so the link
    // from control to car is tested too. The dump further down must then show a gasInput of 1.
    DrivingButtons::instance()->SetGas(true);
    Seconds(3);
    EXPECT_GT(car->currentSpeed, 50);
    EXPECT_GT(sound->pitch(), idlePitch + 0.2f) << "revs raise the pitch";
    auto* view = rt->Find("DrivingCamera")->GetComponent<Camera>();
    EXPECT_GT(view->fieldOfView, 42);
    EXPECT_EQ(view->farClipPlane, 400);
    EXPECT_LT(glm::length(view->transform().position() - carObject->transform().position()), 8.0f);
    const Vec3 model = rt->Find("Car/FLModel")->transform().position();
    // The expected 0.125 is half the 0.25 m spring travel. With the tolerance, 0.025 to 0.225
    // passes, so a model left at the wheel's mount or hanging at full travel fails.
    EXPECT_NEAR(glm::length(model - rt->Find("Car/FL")->transform().position()), 0.125f, 0.1f)
        << "the model hangs on the front-left spring";

    // The live values are in the state dump.
    const auto dump = StateDump::Capture(*rt);
    const auto& fields = dump["objects"]["Car"]["components"]["VehicleController"];
    for (const char* key : {"currentSpeed", "gear", "gasInput", "brakeInput", "steerInput", "engineTorque", "maxSpeed",
                            "direction", "nitro"})
        EXPECT_TRUE(fields.contains(key)) << key;
    EXPECT_GT(fields["currentSpeed"].get<float>(), 50);
    EXPECT_EQ(fields["gasInput"].get<float>(), 1.0f);
    EXPECT_GE(fields["gear"].get<int>(), 1);
    EXPECT_EQ(fields["direction"].get<int>(), 1);
}

TEST_F(VehicleTest, OutOfRangeSettingsInASceneFileAreClampedWithOneMessageEach) {
    // Each setting breaks a different rule: below the range, zero, empty, above the range, and a
    // curve that is both out of order and too high. The load must still succeed, with each problem
    // logged once.
    rt->ReplaceScene(SceneLoader::LoadText(
        SceneText(R"(, "engineTorque": -50, "maxRpm": 0, "gearRatios": [], "handbrakeGrip": 7,
                      "torqueCurve": [[5000, 1], [1000, 9]])"),
        "bad.json"));
    auto* car = rt->Find("Car")->GetComponent<VehicleController>();
    EXPECT_EQ(Log::Count("VehicleController on \"Car\": engineTorque -50 is out of range (0 to 1000000); using 0"), 1u);
    EXPECT_EQ(Log::Count("VehicleController on \"Car\": maxRpm 0 is out of range"), 1u);
    EXPECT_EQ(Log::Count("VehicleController on \"Car\": gearRatios is empty; using one gear of ratio 1"), 1u);
    EXPECT_EQ(Log::Count("VehicleController on \"Car\": handbrakeGrip 7 is out of range (0 to 1); using 1"), 1u);
    EXPECT_EQ(Log::Count("VehicleController on \"Car\": torqueCurve: factors outside 0..4 were clamped"), 1u);
    EXPECT_EQ(car->gearRatios.size(), 1u);
    // The curve comes out sorted by its first value and with factors clamped: [5000, 1], [1000, 9]
    // becomes (1000, 4), (5000, 1), so the front point shows both repairs.
    EXPECT_EQ(car->torqueCurve.front(), Vec2(1000, 4));
    Seconds(2);  // and it runs
    // A NaN or infinity from a zero or empty setting would fail this check once it reached the
    // car's position.
    EXPECT_TRUE(std::isfinite(car->transform().position().y));
}

TEST_F(VehicleTest, AFieldOfTheWrongKindFailsTheLoadWithTheFieldNamed) {
    try {
        // The error must come from LoadText itself, before a scene is handed to the running world.
        // If nothing is thrown, FAIL ends the test, and an exception of another type is not caught
        // here, so it fails the test as well.
        SceneLoader::LoadText(SceneText(R"(, "gearRatios": "short")"), "wrong.json");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("gearRatios"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace st
