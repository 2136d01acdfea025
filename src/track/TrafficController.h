#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A traffic car without wheels: it slides from waypoint to waypoint of its path (the nodes
// under `PathGroup`), turning smoothly toward the next one, and lapping back to
// `RestartingPoint` after the last. Three rays ahead stop it for other traffic and the player;
// volumes tagged "slowspeed" hold it while it is inside; the race's start and stop flags
// take over its speed while they are up.
class TrafficController : public Component {
public:
    int layer = ~0;  // layers the sensor rays test
    std::vector<Ref<Transform>> path;
    Ref<Transform> PathGroup;
    bool ApplyBrakes = false;
    int currentPathObject = 0;
    int RestartingPoint = 0;
    float carSpeed = 25.2f;
    float currentSpeed = 15;
    float damping = 1;
    float SensorLength = 6;
    float LeftAndRightSensorAnglesss = 0.15f;
    Vec3 sensorOrigin{0};
    Vec3 Raycast1Direction{0}, Raycast2Direction{0}, Raycast3Direction{0};
    std::vector<Ref<GameObject>> brakeLights;
    bool useBrakeLights = false;
    bool Colliding = false;
    float DistanceFromWaypoint = 5;
    Ref<Transform> LeftRaycastPosition, RightRaycastPosition;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void speedslowai();
    void speedupai();
    void StartMoving();

private:
    void Move();
    void Sensors();
    void SetBrakeLights(bool on);
};

}  // namespace st
